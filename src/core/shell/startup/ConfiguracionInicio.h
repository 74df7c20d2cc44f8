#pragma once
// The program-wide start-up settings: one per key of XOQWIN.INI, named like the key, and the
// derived settings. Filled once by LeerConfiguracionInicio before any window exists and not
// written afterwards (tests may set them).

#include <QHash>
#include <QString>

struct TConfiguracionInicio {
    // SQL date format of the setting "FormatoFechaSQL". ISO by default: both database engines
    // compare ISO texts correctly.
    QString FormatoFechaSQL = QStringLiteral("yyyy-mm-dd");
    // The empty-date literal that goes with the SQL date format.
    QString LiteralFechaVacia = QStringLiteral("1899-12-30 00:00:00");
    // Alias of the general database (setting "AliasBaseDatosGeneral").
    QString AliasBaseDatosGeneral = QStringLiteral("XOQGENERAL");

    // Every key read from the file, by key name (case-insensitive look-up through Valor()).
    QHash<QString, QString> Claves;
    QString Valor(const QString& clave, const QString& porDefecto = {}) const;
};

// The one instance of the running program.
TConfiguracionInicio& ConfiguracionInicio();
