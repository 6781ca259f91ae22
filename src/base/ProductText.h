#pragma once

#include <QString>

// The product's own names, joined into the start-up and Help messages.
namespace ProductText {

inline const QString kTitle = QStringLiteral("Zorvath II");
inline const QString kCompany = QStringLiteral("Tavrel Software, Inc.");
// The application id: preference domain and desktop entry id.
inline const QString kApplicationId = QStringLiteral("com.tavrelsw.ZorvathII");

} // namespace ProductText
