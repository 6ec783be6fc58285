/*
 * Runs the algorithms of a task in their order and times them, or takes in finished results
 * through SetResult instead. Both ways leave their values in the algorithms and the time in
 * m_ExecTime. Exec clears the executed marks only after the whole loop, so that they hold for one
 * run and the next starts afresh.
 */
#include <QScopedValueRollback>

#include "stopwatch.h"
#include "task.h"

namespace {

// Two names are reserved for the time and the ROI; the rest are output parameters.
void ApplyResult(CDetectorAlgorithm& algorithm, const RK_DETECTOR_TASK_OUT_PARAM& entry) {
    if (entry.name == QLatin1String("algotime")) {
        algorithm.SetExecTime(entry.value.toDouble());
    } else if (entry.name == QLatin1String("roi")) {
        algorithm.SetRoiPolygon(entry.value.value<QPolygonF>());
    } else {
        algorithm.SetOutParamValue(entry.name, entry.value);
    }
}

bool IsListType(int type) {
    // Relies on the list types standing together in the enumeration, with these two at its ends.
    return type >= RK_PARAM_LIST_INT && type <= RK_PARAM_LIST_DOUBLE;
}

}  // namespace

bool CDetectorTask::Exec() {
    const Stopwatch stopwatch;
    {
        // Restores the flag even if an algorithm throws. The scope ends before the marks are
        // cleared, so IsExecuting covers the algorithms alone.
        const QScopedValueRollback<bool> executing(m_Executing, true);
        // NOLINTNEXTLINE(modernize-loop-convert): a plug-in may add algorithms as it runs.
        for (size_t i = 0; i < m_Algorithms.size(); ++i) {
            if (m_Algorithms[i]->IsExecEnabled()) {
                m_Algorithms[i]->ExecOnce();
            }
        }
    }
    for (const auto& algorithm : m_Algorithms) {
        algorithm->SetExecuted(false);
    }
    m_ExecTime = stopwatch.Milliseconds();
    qDebug("task name:%s, task exec time: %.3f", qPrintable(m_Info.name), m_ExecTime);
    return true;
}

// "originImage" has to be present, but its value is not used. Results for an unknown id are
// skipped, and without "tasktime" the former time stays.
bool CDetectorTask::SetResult(const QVariantMap& result) {
    if (!result.contains("originImage") || !result.contains("algoRlt")) {
        return false;
    }
    const QVariantMap byAlgorithm = result["algoRlt"].toMap();
    for (auto list = byAlgorithm.begin(); list != byAlgorithm.end(); ++list) {
        if (CDetectorAlgorithm* algorithm = GetAlgorithm(list.key().toInt())) {
            for (const auto& entry : list->value<QList<RK_DETECTOR_TASK_OUT_PARAM>>()) {
                ApplyResult(*algorithm, entry);
            }
        }
    }
    m_ExecTime = result.value("tasktime", m_ExecTime).toDouble();
    return true;
}

int CDetectorTask::GetListResultCount() const {
    for (const auto& algorithm : m_Algorithms) {
        for (const auto& [key, output] : algorithm->Outputs()) {
            if (output->save && IsListType(output->type)) {
                // An empty list gives 0, unlike the 1 for no marked list.
                return output->value.value<QVariantList>().size();
            }
        }
    }
    return 1;
}
