#pragma once
// The per-user, per-object settings of the general search: five parameters and an optional
// column layout, kept in the user's setting "DatosBusquedaG" as entries "KEY:(acr:value)..."
// separated by "," (":" and "," stand for "=" and line breaks in user settings). The key is
// the logical table or view name, for a function the part of its name before "(".

#include <QString>
#include <QStringList>

namespace ConfiguracionBusqueda
{
extern const QString kNumeroMaximo;  // "Número Máximo de Registros a Mostrar"
extern const QString kTiempoEspera;  // "Tiempo de Espera Máximo"
extern const QString kModalidad;     // "Modalidad de Búsqueda por Defecto"
extern const QString kMostrarSiempre; // "Mostrar Resultados Siempre"
extern const QString kFormatoRejilla; // "Formato de Rejilla"
// The defaults, as Name=Value lines in the order above.
QString Inicial();
// The values offered by the configuration dialog (one line per parameter).
QString ValoresPosibles();
} // namespace ConfiguracionBusqueda

struct TConfiguracionBusqueda {
    QStringList Lineas;          // the five parameters, Name=Value
    QString Modalidad = QStringLiteral("Comprehensiva"); // last kind used (for "Auto")
    QString Limitada;            // column of the limited search
    QStringList Columnas;        // layout: "Field width" per column, in display order

    QString Valor(const QString& Parametro) const;
    void SetValor(const QString& Parametro, const QString& Valor);
};

// The key of an object in the stored settings.
QString ClaveConfiguracionBusqueda(const QString& NombreObjeto, bool EsFuncion);

// The settings of one object: the defaults overlaid with its stored entry, if any.
TConfiguracionBusqueda LeerConfiguracionBusqueda(const QString& DatosBusquedaG,
                                                 const QString& Clave);
// The stored text of an entry; TextoABuscar gives the column of a "Limitada" default;
// ColumnasRejilla the grid's current layout (stored when "Personalizado").
QString TextoConfiguracionBusqueda(const TConfiguracionBusqueda& Cfg, const QString& TextoABuscar,
                                   const QStringList& ColumnasRejilla);
// DatosBusquedaG with the object's entry replaced (or added) by Texto.
QString SustituirConfiguracionBusqueda(const QString& DatosBusquedaG, const QString& Clave,
                                       const QString& Texto);
