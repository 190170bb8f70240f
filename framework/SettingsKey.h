#pragma once
#include <QString>

// The program's settings branch: company key, then the program.
inline const QString kSettingsOrganization = QStringLiteral("Brelmor");
inline const QString kSettingsApplication = QStringLiteral("Korvane");
