#pragma once
// Saved statements (FILTRO rows of kind "SQL") and the runs of users' statements: who may use a
// statement, its variables and how their values are typed and checked, the read-only run with
// the confirmed change, the chart description of a result and the layout of the runner's
// prompts. Linked by the SQL console and the saved-query runner; no window here.

#include "platform/db/SqlSoloLectura.h"
#include "tools/query/ResultadoSQL.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

class TModuloDatos;
class TXOQDatabase;

class TMDConsultas {
public:
    TMDConsultas(TModuloDatos* Modulo, TXOQDatabase* Empresa, TXOQDatabase* General);
    ~TMDConsultas();

    // ---- Rights ----
    // One rule wherever a statement is listed, opened or run: configurators, an empty
    // "UsuariosAutorizados", or the user's profile code in it.
    bool PuedeUsarConsulta(const QString& Descripcion, const QString& CodUsuario);
    // The console's program right: "Total", "Solo Lectura" or "Ninguno".
    QString AccesoConsola(const QString& CodUsuario);
    // Data may be changed from the console only with "Total" access to it.
    bool PuedeModificarDatos(const QString& CodUsuario);

    // ---- Saved statements ----
    // The statement and its settings stored under a description; false when there is none.
    bool LeerConsulta(const QString& Descripcion, QString& Sentencia, QString& Instrucciones);
    // The stored description of a menu caption: with an interface language, the stored
    // description whose translation the caption is; else (or with none) the caption itself.
    QString GetClaveConsultaSQL(const QString& Descripcion, const QString& Idioma);
    // The same for the FILTRO rows of any kind.
    QString ClaveTraducida(const QString& Tipo, const QString& Descripcion, const QString& Idioma);

    // ---- Variables ----
    struct TVariable {
        QString marca;   // the bare token with its kind character (#Cliente, #Cliente_0)
        QChar tipo;      // '$', '#', '&' or '*'
        QString nombre;  // the clean name (Cliente; a repeat keeps its "_n")
        QString base;    // the name whose value a repeat takes (Cliente); empty otherwise
        QString defecto; // the default written in parentheses, empty when none
    };
    QList<TVariable> Variables(const QString& Sentencia);
    // The statement as it runs: each token with a default replaced by its bare token.
    QString SentenciaEjecutable(const QString& Sentencia);
    // A value typed as it is bound: text, integer (a valid whole number, "3,0" too), floating
    // point (any other number, as TextoANumero reads it) or date-time. A '&' value that is no
    // date answers an invalid variant.
    static QVariant ValorTipado(QChar Tipo, const QString& Valor);
    // The runner's check of a value: empty when right, else the message naming Etiqueta.
    static QString ErrorValor(QChar Tipo, const QString& Valor, const QString& Etiqueta);
    // The values bound to a statement's markers from the answers given by name (a repeat takes
    // its name's answer); false with the message of the first wrong value.
    bool ValoresParametros(const QList<TVariable>& Variables, const QHash<QString, QString>& Respuestas,
                           QVariantList& Valores, QString& Error);

    // ---- Running ----
    struct TEjecucion {
        TResultadoLectura lectura;
        bool ejecutada = false;   // the statement ran (as a read, or as a confirmed change)
        bool cambio = false;      // it ran as a change of data
        bool rechazada = false;   // refused before it ran (REGACCES, no right, unconfirmed)
        QString mensaje;          // what the user is told when refused
    };
    // Runs a user's statement with its values bound. It is tried read-only first; a statement
    // the engine refuses as a change runs only with Modificacion on and the user's "SI" to
    // Confirmar (asked once), as one transaction of the company database.
    TEjecucion Ejecutar(const QString& Sentencia, const QVariantList& Valores, bool Modificacion,
                        const std::function<bool()>& Confirmar, const TLimitesLectura& Limites = {});
    static QString PreguntaModificacion();
    // Asks PreguntaModificacion ("NO" proposed): true only for "SI".
    static bool ConfirmarModificacion();

    // ---- Results ----
    // The chart description of a result: the settings in Parametros, one series line per
    // numeric column (CR LF after each) in the answer; N values labelled by the first column and
    // "Otros" for the rest.
    static QString DescripcionGrafico(const QString& Titulo, const TSqlResult& Resultado, int Valores,
                                      bool Tarta, QString& Parametros);
    // The runner's inner prompt panel for so many visible prompts, at 96 dots per inch.
    struct TPanelPeticiones {
        int ancho = 0;
        int alto = 0;
    };
    static TPanelPeticiones PanelPeticiones(int Visibles);
    // Why the variables cannot each name a box of the runner: a clean name that is no
    // identifier, two variables of different kinds with one clean name (:$Codigo and
    // :#Codigo), or a name one of the window's parts has (Reservados); empty when they can.
    static QString ErrorNombresVariables(const QList<TVariable>& Variables, const QStringList& Reservados);

    // ---- Writing an edited result back ----
    // The one table a result can go back to: the table after FROM of a SELECT without joins,
    // groups, unions, sub-queries or a list of tables; empty otherwise.
    static QString TablaUnica(const QString& Sentencia);
    static QString AvisoSinTablaUnica();
    // Whether an assistant's answer is a statement to put in the editor: not empty and not a
    // page (HTML).
    static bool EsSentenciaRespuesta(const QString& Respuesta);
    // Writes the edited rows of a result of Sentencia (its columns in Columnas) back to its
    // table by its primary key, in one transaction of the company database: only the changed
    // fields, each row found by the key it was read with; a new row inserted with its values
    // (the columns that are not the table's left out while empty). The first failure (a row gone
    // or changed meanwhile, a value refused, a field that is not the table's) rolls all back.
    // False with the reason.
    bool GuardarCambios(const QString& Sentencia, const QStringList& Columnas,
                        const QVector<TResultadoSQL::TCambioFila>& Cambios, QString& Error);

    // ---- Databases and their tables ----
    // The databases a user's console may work on: those of the companies the user may use,
    // and the general one for configurators.
    QStringList BasesDatosPermitidas(const QString& CodUsuario);
    // The database the console works on (the company's at start): reads and changes go to
    // it. False, nothing changed, when it cannot be opened.
    bool ConectarBaseDatos(const QString& Nombre);
    QString NombreBaseDatos() const;
    // The fields of a table of the console's database, in the server's order (catalogue).
    QStringList CamposTabla(const QString& Tabla);

    TSqlSoloLectura& SoloLectura();

private:
    TModuloDatos* m_modulo;
    TXOQDatabase* m_empresa;
    TXOQDatabase* m_general;
    std::unique_ptr<TSqlSoloLectura> m_lectura;
    // The console's database when it is not the company's (reads go to m_lectura on it too).
    std::unique_ptr<TSqlConnection> m_otra;
    TSqlConnection& ConexionCambios();
};
