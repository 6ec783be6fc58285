// A working plug-in, built once as a library and once as an algorithm's own.
//
// Its names and values are literals on purpose: they live in this file, so the engine crashes if it
// touches one after unloading it. Every call for an algorithm named "throws" throws.

#include <rkbengine/ialgorithmplugin.h>

#include <stdexcept>
#include <tuple>

namespace {

void Enter(IDetectorAlgorithm* algorithm) {
    if (algorithm->GetAlgorithmInfo()->name == "throws") {
        throw std::runtime_error("out of order");
    }
}

/// Hands a literal to each operation that takes a text, besides those that Add and InitParams use.
void SpreadLiterals(IDetectorAlgorithm* algorithm) {
    const QString literal = QStringLiteral("literal");
    RK_DETECTOR_PARAM param(literal, RK_PARAM_STRING, literal, literal);
    algorithm->GetAlgorithmShare()->AddParam(&param, 1);
    algorithm->AddParam(&param, true);
    algorithm->AddParam(&param, false);
    algorithm->SetOutParamValue(literal, literal);
    algorithm->SetParamValue("any", literal);
    algorithm->SetParamValue(algorithm->GetParam("in")->id, QStringLiteral(""));
}

/// Also reports what it sees, for the tests to find in the log.
bool Add(IDetectorTask* task, IDetectorAlgorithm* algorithm) {
    Enter(algorithm);
    qInfo("ran %s%s", qPrintable(algorithm->GetAlgorithmInfo()->name),
          task->IsExecuting() ? "" : " alone");
    const unsigned sum = algorithm->GetParamValue("in").toUInt() + 1;
    algorithm->SetOutParamValue("out", static_cast<int>(sum));
    if (algorithm->GetAlgorithmInfo()->name == "spreads") {
        SpreadLiterals(algorithm);
    }
    if (algorithm->GetAlgorithmInfo()->name == "bytes") {
        return algorithm->SetOutParamValue("text", QByteArrayLiteral("still in the plug-in"));
    }
    return algorithm->SetOutParamValue("text", QStringLiteral("made in the plug-in"));
}

bool Fail(IDetectorTask*, IDetectorAlgorithm*) {
    return false;
}

QList<RK_DETECTOR_PARAM_DEF> AddParams() {
    return {{QStringLiteral("in"), RK_PARAM_INT, RK_KIND_INPUT, 0},
            {QStringLiteral("any"), RK_PARAM_ANY, RK_KIND_INPUT, QStringLiteral("default")},
            {QStringLiteral("user"), RK_PARAM_USER, RK_KIND_INPUT, QStringLiteral("default")},
            {QStringLiteral("out"), RK_PARAM_INT, RK_KIND_OUTPUT, 0},
            {QStringLiteral("text"), RK_PARAM_STRING, 7, QStringLiteral("default")}};
}

/// An input "t<type>" and an output "t<type>" of every type, and the inputs of a working ROI.
QList<RK_DETECTOR_PARAM_DEF> EveryTypeParams() {
    QList<RK_DETECTOR_PARAM_DEF> params;
    for (const int kind : {RK_KIND_INPUT, RK_KIND_OUTPUT}) {
        for (int type = 0; type <= RK_PARAM_ANY; ++type) {
            params.append({"t" + QString::number(type), type, kind, 99});
        }
    }
    params.append({"rely_coordinate", RK_PARAM_TRANSFORM, RK_KIND_INPUT, QTransform()});
    params.append({"relative_roi", RK_PARAM_POLYGONF, RK_KIND_INPUT, QPolygonF()});
    params.append({"roi", RK_PARAM_POLYGONF, RK_KIND_INPUT, QPolygonF()});
    return params;
}

void Register(IAlgorithmLib* lib, const QString& name, AlgoFunc function,
              const QList<RK_DETECTOR_PARAM_DEF>& params) {
    lib->RegistFunc(name, function);
    for (const RK_DETECTOR_PARAM_DEF& param : params) {
        lib->RegistParam(name, param);
    }
}

class Plugin : public IAlgorithmPlugin {
public:
    ~Plugin() override { qInfo("destroyed " KIND); }

    bool Initialize(IAlgorithmLib* lib) override {
        Register(lib, QStringLiteral("add"), Add, AddParams());
        Register(lib, QStringLiteral("every type"), Fail, EveryTypeParams());
        Register(lib, QStringLiteral("bare"), Fail, {});
        m_IsLibrary = true;
        return true;
    }

    bool Exec(IDetectorTask* task, IDetectorAlgorithm* algorithm) override {
        return Add(task, algorithm);
    }

    bool InitParams(IDetectorTask*, IDetectorAlgorithm* algorithm) override {
        Enter(algorithm);
        if (m_IsLibrary) {
            algorithm->GetParam(1)->description = QStringLiteral("completed");
            return true;
        }
        for (const RK_DETECTOR_PARAM_DEF& def : AddParams()) {
            const RK_DETECTOR_PARAM param(def.name, def.type, def.defaultValue);
            def.kind == RK_KIND_INPUT ? algorithm->AddParam(&param, true)
                                      : algorithm->AddOutParam(&param, true);
            if (QFile::exists("licence expired")) {
                throw std::runtime_error("part-way through");
            }
        }
        return true;
    }

    bool SaveUserParam(IDetectorTask*, IDetectorAlgorithm* algorithm,
                       const QString& name) override {
        Enter(algorithm);
        qInfo(KIND " stored %s", qPrintable(name));
        return true;
    }

    bool LoadUserParam(IDetectorTask*, IDetectorAlgorithm* algorithm, const QString& name,
                       QVariant& value) override {
        Enter(algorithm);
        value = name == "user" ? QStringLiteral(KIND " restored user") : KIND " restored " + name;
        return true;
    }

    bool CallAlgoLib(IDetectorTask*, IDetectorAlgorithm* algorithm, const QString& text,
                     int value) override {
        Enter(algorithm);
        return text == QString::number(value);
    }

private:
    bool m_IsLibrary = false;
};

}  // namespace

RK_PLUGIN_ENTRY void RkAlgoNewInstance(IAlgorithmPlugin** plugin) {
    // Registers the shared types from this file unless the engine has done so first.
    qRegisterMetaType<cv::Mat>();
    qRegisterMetaType<QList<double>>();
    qRegisterMetaType<RK_DETECTOR_ROI_DATA>();
    qRegisterMetaType<QList<RK_DETECTOR_TASK_OUT_PARAM>>();
    // Unless it is told not to, GCC makes this a symbol that keeps the file mapped for good.
    [[maybe_unused]] const void* volatile unique = &std::ignore;
    *plugin = new Plugin;
}
