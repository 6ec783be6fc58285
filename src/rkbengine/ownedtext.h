// A QStringLiteral lies in the file of the plug-in that wrote it, and so does every copy of it. The
// parameters outlive that file, so the texts that they take are moved to the heap.

#pragma once

#include <rkbengine/rkbdefine.h>

inline void MakeOwned(QString& text) {
    // Only a text that lies outside the heap has no capacity. The null one lies in Qt.
    if (text.capacity() == 0 && !text.isNull()) {
        text = QString(text.constData(), text.size());
    }
}

inline void MakeOwned(QVariant& value) {
    if (value.userType() == QMetaType::QString) {
        MakeOwned(*static_cast<QString*>(value.data()));
    }
}

inline void MakeOwned(RK_DETECTOR_PARAM& param) {
    MakeOwned(param.name);
    MakeOwned(param.description);
    MakeOwned(param.value);
}
