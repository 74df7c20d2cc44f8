#pragma once
// The print formats shipped with the program (data/impresos/*.TXT, installed beside the program
// as DATABASE.TXT is) and their installation into a company's table IMPRESO. A new company gets
// them with its database, so its delivery notes, invoices, labels and packing lists print from
// the first day; the user changes them in "Configuración de Impresos" like any other format.
//
// A shipped file holds the record's columns as "Name=Value" lines (Codigo, Descripcion,
// TipoDocumento, Modo, Formato, ImpresoraPorDefecto, ControlImpresion, TablaControlImpresion),
// then a line "[Instrucciones]" and, after it, the layout text exactly as it is stored.

#include <QList>
#include <QString>

class TSqlConnection;

struct TFormatoImpresoPredeterminado {
    QString Archivo; // the file it was read from, for messages
    QString Codigo;
    QString Descripcion;
    QString TipoDocumento;
    QString Modo;
    QString Formato;
    QString ImpresoraPorDefecto;
    QString ControlImpresion;
    QString TablaControlImpresion;
    QString Instrucciones; // lines joined by CR LF, as the format editor stores them
};

// The folder of the shipped formats: "impresos" under the given definitions folder when it has
// one, else under the setting PathBaseDatosGeneral, else beside the program (data/impresos).
// Empty when none exists.
QString CarpetaFormatosImpresoPredeterminados(const QString& CarpetaDefiniciones = {});

// Reads every *.TXT of the folder, in file-name order. A file without a code or without its
// "[Instrucciones]" line is an error naming the file (Error set, empty result).
QList<TFormatoImpresoPredeterminado> LeerFormatosImpresoPredeterminados(const QString& Carpeta,
                                                                        QString& Error);

// Creates the table IMPRESO named `TablaImpreso` ("IMPRESO", or "XOQ1.dbo.IMPRESO" through
// another database's connection) when it is missing, and inserts the shipped formats whose code
// it does not hold yet; a format the user already has is never overwritten. All the rows or
// none: inside the caller's transaction when one is open, else in one of its own. False with
// Error set when the files cannot be read or a statement fails; no shipped folder is no error.
bool InstalarFormatosImpresoPredeterminados(TSqlConnection& Conexion, const QString& TablaImpreso,
                                            const QString& CarpetaDefiniciones, QString& Error);

// The formats of a company just created (its database exists, empty): installs them into that
// company's IMPRESO through `General` and warns the user when that fails (the company stays).
void InstalarFormatosImpresoEmpresaNueva(TSqlConnection& General, int CodigoEmpresa,
                                         const QString& CarpetaDefiniciones);
