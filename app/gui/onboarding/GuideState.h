#pragma once

#include <QObject>
#include <QString>

namespace vanto {

// What the permission guide shows: an instruction, or its "All set" form. Shared by the guide and the views it
// builds; a write of the value a field already holds notifies no one. Main thread only.
class GuideState : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    bool isDone() const { return m_isDone; }
    void setDone(bool done);
    const QString& instruction() const { return m_instruction; }
    void setInstruction(const QString& instruction);

signals:
    void changed();

private:
    bool m_isDone = false;
    QString m_instruction;
};

}  // namespace vanto
