#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <optional>

#include "paramtable.h"

/// What a task file held for an algorithm and its load could not take. It is written back, so that
/// tuning outlasts a missing plug-in or a matrix file that was locked or away.
class KeptParams {
public:
    /// Keeps the parameters of a stored algorithm. If their declaration failed part-way, they stand
    /// `besideDeclared` ones; otherwise any input that the algorithm comes to have supersedes them.
    void KeepParams(const QJsonObject& algorithm, bool besideDeclared);
    /// Completes the arrays of the parameters that the algorithm has.
    void AddTo(QJsonArray& inputs, QJsonArray& outputs) const;

    /// Keeps the file of an input for as long as that holds an empty value of the type of `empty`.
    void KeepMatrixFile(const QString& inputName, const QString& fileName, const QVariant& empty);
    std::optional<QString> MatrixFileOf(const RK_DETECTOR_PARAM& input) const;
    void ForgetMatrixFile(const QString& inputName) { m_MatrixFiles.remove(inputName); }
    void ForgetMatrixFileIfSet(const RK_DETECTOR_PARAM& input);
    void ForgetMatrixFiles() { m_MatrixFiles.clear(); }

    void Forget(ParamTable::Side side, const QString& name);

    /// Copies the matrix files that are named for one solution id to the other, and names the
    /// copies from now on.
    [[nodiscard]] bool CopyMatrixFiles(int fromSolutionId, int toSolutionId);

private:
    struct MatrixFile {
        QString name;
        int emptyType = 0;
    };

    QJsonArray m_Inputs;
    QJsonArray m_Outputs;
    bool m_BesideDeclared = false;
    QMap<QString, MatrixFile> m_MatrixFiles;
};
