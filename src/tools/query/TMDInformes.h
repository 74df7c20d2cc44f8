#pragma once
// Custom reports over the company database: the stored row of a report, its name in the
// interface language, the designer's test run and the runner's run. A report's statement is
// only ever read: both runs go through the read-only executor, with the variables' values
// bound (a list variable's values each a bound value), never spliced into the text.

#include "platform/db/SqlSoloLectura.h"
#include "tools/query/DefinicionInforme.h"
#include "tools/query/TMDConsultas.h"

#include <QHash>
#include <QString>
#include <QVariantList>
#include <functional>
#include <memory>

class TModuloDatos;
class TXOQDatabase;

class TMDInformes {
public:
    TMDInformes(TModuloDatos* Modulo, TXOQDatabase* Empresa, TXOQDatabase* General);
    ~TMDInformes();

    // The statement and the definition stored under a report's name; false when there is no
    // such report.
    bool LeerInforme(const QString& Nombre, QString& Sentencia, QString& Instrucciones);
    // The stored name of a name shown in the interface language (the name itself without one,
    // or when it is no translation of a report's name).
    QString GetClaveInforme(const QString& Nombre, const QString& Idioma);

    // The variables of a statement, one per occurrence (repeats with "_n"), with defaults.
    QList<TMDConsultas::TVariable> Variables(const QString& Sentencia);

    // A statement with its variables as it runs: the defaults gone, a positional "?" per typed
    // marker and one per value of a list variable, and the values in their order.
    struct TSentenciaEnlazada {
        QString texto;
        QVariantList valores;
    };
    // Respuestas by the variable's clean name (without kind and default). A list variable's
    // answer is split at ",", its values trimmed and the empty ones dropped; none at all binds
    // one empty text.
    TSentenciaEnlazada Enlazar(const QString& Sentencia, const QHash<QString, QString>& Respuestas);
    // The answers of a test run: 0 for numbers, 1/1/1900 for dates, an empty text otherwise.
    static QHash<QString, QString> RespuestasPrueba(const QString& Sentencia);

    // The statement run once with the test answers and a limit of one row: empty when it ran,
    // else "Error: " and the reason.
    QString ProbarSentencia(const QString& Sentencia);
    // The designer's "Validar Informe": the sort checked against the groups (corrected in the
    // definition when the user does not answer "NO"; Sentencia regenerated then), then the
    // test run. Unless Opciones holds "Silenciosa": "El informe es correcto", or the error page
    // through MostrarPagina (page, title, options). The result text ("Error..." on failure).
    using TMostrarPagina = std::function<void(const QString& Pagina, const QString& Titulo, const QString& Opciones)>;
    QString ValidarInforme(InformePersonalizado::TDefinicion& Definicion, QString& Sentencia, const QString& Opciones,
                           const TMostrarPagina& MostrarPagina);

    // The runner's check of a prompt's value: empty when right, else the message naming
    // Etiqueta. A number that reads as whole must be written as an integer ("5,0" is refused);
    // a date must be one after 1/1/1890; texts and lists are not checked.
    static QString ErrorValor(QChar Tipo, const QString& Valor, const QString& Etiqueta);

    // ---- The designer's storage (every value bound) ----
    bool ExisteInforme(const QString& Nombre);
    // The first report in name order, and the one before Nombre (empty when none).
    QString PrimerInforme();
    QString InformeAnterior(const QString& Nombre);
    // The stored row replaced in one transaction: a failed write keeps the row as it was.
    // Empty on success, else the reason.
    QString GrabarInforme(const QString& Nombre, const QString& Sentencia, const QString& Instrucciones);
    // A new row; fails (the reason) when the name is in use, leaving that report as it was.
    QString InsertarInforme(const QString& Nombre, const QString& Sentencia, const QString& Instrucciones);
    bool EliminarInforme(const QString& Nombre);
    // The users' and host applications' settings written into each named report that exists,
    // all in one transaction. Empty on success, else the reason.
    QString CopiarConfiguracion(const QStringList& Nombres, const QString& Usuarios, const QString& Aplicaciones);

    // The runner's run: every row, within the time limit of users' statements.
    TResultadoLectura Ejecutar(const QString& Sentencia, const QHash<QString, QString>& Respuestas);

private:
    TXOQDatabase* m_empresa;
    std::unique_ptr<TMDConsultas> m_consultas;
};
