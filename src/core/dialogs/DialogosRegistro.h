#pragma once
// The central data module's two generic record dialogs: a row of any table entered without a
// window of its own (in the field viewer), and a Name=Value settings text edited in the
// record editor, merged with its default keys.

#include <QString>
#include <QStringList>

// Asks for the fields of one row of NombreTabla (logical name) on NombreBaseDatos (empty: the
// company database) and writes it. Clave: the key values separated by ";"; CamposASolicitar:
// field names (or "TABLE>Field[>?]" look-ups) separated by ";"; ValoresPorDefecto: one value
// per requested field, ";" separated; Modo "Editar" edits the row of the key, anything else
// creates one. True when a row was written.
bool MantenerRegistroSinTabla(const QString& NombreTabla, const QString& Clave,
                              const QString& CamposASolicitar, const QString& ValoresPorDefecto,
                              const QString& Modo = {}, const QString& NombreBaseDatos = {});
// The same with one default value per requested field given as a list, so that a value
// holding ";" (a name, a text) stays whole in its field.
bool MantenerRegistroSinTabla(const QString& NombreTabla, const QString& Clave,
                              const QString& CamposASolicitar, const QStringList& ValoresPorDefecto,
                              const QString& Modo = {}, const QString& NombreBaseDatos = {});

// Edits LineasRegistroINI merged with the default keys. TituloColumnas: "key title;value
// title". OpcionesLineas: Key=option lines (a "," list of choices, an "ELLIPSIS..." kind, or
// "SECRETO" for a value typed masked).
// Parametros: "Formato=l,t,w,h", "Descripcion=", "Accion=CancelacionEfectiva". Answers the
// edited Key=Value lines (keys of the current text that are no default follow the known ones);
// when cancelled "Cancelada" (CancelacionEfectiva) or LineasRegistroINI unchanged.
QString EditarRegistroINI(const QString& LineasRegistroINIPorDefecto,
                          const QString& LineasRegistroINI, const QString& Titulo = {},
                          const QString& TituloColumnas = {}, const QString& OpcionesLineas = {},
                          const QString& Parametros = {});

// The instructions of a record ("Mantenimiento de Instrucciones").
QString MantenerRegistroInstrucciones(const QString& LineasInstrucciones,
                                      const QString& ValoresPorDefecto = {});
