#pragma once
// The working rules every master record window shares, kept apart from the widgets so that
// they are the same in each window and can be checked without a screen: which commands a state
// allows, the limits of a key, the ends of the table, what a deletion asks, value lists, key
// columns, the texts each window shows, and what an add with duplication may copy.

#include "platform/db/dataset/DataSet.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

// The three states of the main table as the window sees them.
enum class TEstadoMaestro { Consulta, Edicion, Insercion };
TEstadoMaestro EstadoMaestro(TDataSetState Estado);

// Buttons and menu entries (component names) enabled only while browsing, and those enabled
// only while a record is edited or inserted.
const QStringList& ComandosConsulta();
const QStringList& ComandosEdicion();
// The browsing commands that write (add, delete, copy): off for a user who may only read.
const QStringList& ComandosEscritura();
bool ComandoHabilitado(const QString& Comando, TEstadoMaestro Estado);
// The key control takes input (and is white) only while a new record is entered.
bool ClaveEditable(TEstadoMaestro Estado);

// How a key is typed and which values it accepts.
enum class TTipoClave {
    Entero16, // 1..9999
    Entero15, // 1..32767 (a small integer of the database)
    Entero32, // 1 and above
    Serie,    // 0..999999999
    Entero9,  // 1..999999999
    Texto,    // any non-empty text
};
// The refusal of a key value ("" when accepted). An empty key is not refused here: leaving an
// empty key cancels the new record instead.
QString ComprobarLimiteClave(TTipoClave Tipo, const QVariant& Valor);
bool ClaveVacia(const QVariant& Valor);

// Moving past an end of the table.
QString MensajeExtremo(bool Primero);
// Whether Eliminar asks at all: only while browsing a table that has rows.
bool EliminacionPermitida(TEstadoMaestro Estado, bool TablaVacia);
// Ctrl+Delete in a grid: only Ctrl, and only while the row is not being edited.
bool EliminacionLineaPermitida(TEstadoMaestro Estado, Qt::KeyboardModifiers Modificadores);

// A column with a value list accepts exactly one of its values (case counts).
bool ValorEnLista(const QString& Valor, const QStringList& Lista);
// Key columns are those whose position is below the number of the primary index's fields.
bool EsColumnaClave(int IndiceCampo, int CamposClave);

// The texts of one window.
struct TTextosMaestro {
    QString Titulo;
    QString FalloModificar;  // a post in edit state failed
    QString FalloInsertar;   // a post in insert state failed (saving through GrabarDatos)
    QString FalloConforme;   // a post in insert state failed through pbConforme
    QString PreguntaEliminar = {}; // "" : the common question
    QString FalloEliminar = {};    // "" : the common warning
};
// By window class ("TfFACTMONE"...); an unknown class gets empty texts.
TTextosMaestro TextosMaestro(const QString& Clase);

// The shared texts of the commands.
namespace TextosComunes
{
extern const QString PreguntaEliminarRegistro;
extern const QString PreguntaEliminarLinea;
extern const QString NoEliminable;
extern const QString LineaNoEliminable;
extern const QString YaExisteRegistro;
extern const QString ClaveNoModificable;
} // namespace TextosComunes

// What an add with duplication never copies: whole columns, and keys of Key=Value memos
// (stored credentials and the like).
struct TSecretosDuplicacion {
    QStringList Campos;
    QHash<QString, QStringList> ClavesMemo; // column -> keys left out
    bool Vacio() const { return Campos.isEmpty() && ClavesMemo.isEmpty(); }
};
// The lines of a Key=Value memo without those whose key (compared without regard to case) is
// listed; section headers and other lines stay.
QString QuitarClavesMemo(const QString& Memo, const QStringList& Claves);
// The values to write over a new record that took every non-key field of the remembered one:
// the secret columns emptied (null) and the secret memo keys removed; other fields untouched.
QVariantMap LimpiezaSecretos(const QVariantMap& Fila, const TSecretosDuplicacion& Secretos);
