#pragma once
// One keyboard for every data form: the forms pass their key events to the framework, which
// gives the function keys (add, delete, search, filter, cancel), the Ctrl shortcuts (record
// views, row copy and paste, fonts, grid layout, stored texts, print formats, related
// records), Enter as Tab and the numeric pad's decimal key typing a comma.
//
// Keys are Qt keys; the record of keys and the last key seen keep the virtual-key codes the
// stored texts and the decimal-key rule were written for (see CodigoTeclaVirtual).

#include "platform/ui/Eventos.h"

#include <QByteArray>
#include <QKeySequence>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class QWidget;
class TDataSet;
class TField;
class TForm;
class TMenuItem;

// Virtual-key code of the last key seen by FormKeyDownStandard.
extern quint16 UltimaTeclaPulsada;
// Enter moves on like Tab (set when the framework form is created, never cleared).
extern bool EnterComoTabulador;
// Set by every Esc; long loops clear it before they start and stop when they find it set.
extern bool EscapePulsado;

// Virtual-key codes the handlers test.
enum TCodigoTecla : quint16 {
    vkReturn = 13,
    vkEscape = 27,
    vkAdd = 107,     // numeric pad "+"
    vkDecimal = 110, // numeric pad decimal key
};

// The virtual-key code of a Qt key (letters upper case, numeric-pad keys 96..111, F1.. 112..);
// 0 for a key without one.
quint16 CodigoTeclaVirtual(int Key, Qt::KeyboardModifiers Shift);
// Appends a key to the record of keys: emptied first when longer than 10,000 characters; the
// key's character for codes 40..122 pressed without modifier, "|" otherwise, runs of "|" kept
// to one.
void RegistrarTecla(QString& Buffer, quint16 CodigoVirtual, Qt::KeyboardModifiers Shift);
// The last word typed: the element of the record before its final "|".
QString UltimaPalabraRegistrada(const QString& Buffer);
// The character the numeric pad's decimal key types: "," unless DesactivarComa ("SI" of
// "DesactivarPuntoPorComaDecimal") or the control shows a time field, where it types ":".
// Any other key (or the main keyboard's full stop) keeps its character.
QChar CaracterDecimal(QChar Key, quint16 UltimaTecla, bool DesactivarComa, bool CampoHora);

// Runs the first enabled, visible item with exactly that shortcut: the item itself, else its
// sub-items depth first. False when none ran.
bool EjecutarShortCutMenu(TMenuItem* Item, const QKeySequence& Atajo);

// Keeps a second keystroke or click from starting an operation of a window that is still
// running (long loops process pending events, so the same key can arrive again).
class TOperacionEnCurso
{
public:
    TOperacionEnCurso(const QObject* Objeto, const QByteArray& Operacion);
    ~TOperacionEnCurso();
    TOperacionEnCurso(const TOperacionEnCurso&) = delete;
    TOperacionEnCurso& operator=(const TOperacionEnCurso&) = delete;
    // False when the same operation of the same object was already running: do nothing then.
    bool Iniciada() const { return m_iniciada; }
    static bool EnCurso(const QObject* Objeto, const QByteArray& Operacion);

private:
    const QObject* m_objeto;
    QByteArray m_operacion;
    bool m_iniciada;
};
// InvocarOperacion guarded by TOperacionEnCurso: false when the operation does not exist or
// is already running.
bool InvocarOperacionUnaVez(QObject* Target, const char* Nombre, QObject* Sender = nullptr);

// What the key handler needs of the data grid.
struct TAccesoRejilla {
    std::function<bool(QWidget*)> EsRejilla;
    std::function<TDataSet*(QWidget*)> DataSet;
    std::function<TField*(QWidget*)> CampoSeleccionado;
    std::function<bool(QWidget*)> SoloLectura;
    std::function<void(QWidget*)> ConmutarSeleccionMultiple;
    // Runs the grid's edit-button handler; false when it has none.
    std::function<bool(QWidget*)> BotonEdicion;
    std::function<void(QWidget*)> Redimensionar;
    std::function<void(QWidget*)> ColumnasPorDefecto;
};

// The services of other units the keys reach; an empty one makes its key do nothing.
struct TServiciosTeclas {
    std::function<void(TDataSet*)> VisualizarCamposRegistro;
    std::function<void(TDataSet*)> VisualizarCamposUsuarioRegistro;
    std::function<void(TDataSet*)> VisualizarResponsabilidadDocumental;
    std::function<void(TDataSet*)> VisualizarHistorialRegistroAccesos;
    // The calculator on a value: false when cancelled.
    std::function<bool(double& Valor)> Calculadora;
    std::function<void(TDataSet*)> CopiarRegistroAlBuffer;
    std::function<void(TDataSet*, const QString& Opciones)> PegarRegistroDelBuffer;
    // Font dialog on a control's font: false when cancelled.
    std::function<bool(QWidget* Control)> ElegirFuente;
    std::function<void(QWidget* Control)> InicializaCampoControl;
    // The stored text of a code (table TEXTO); empty when there is none.
    std::function<QString(const QString& Codigo)> GetTextoFromTEXTO;
    std::function<void(QWidget* Control)> ConmutarDictadoControl;
    // The standard double-click look-up of a plain edit.
    std::function<void(QWidget* Edit)> BusquedaEdit;
    // The print-format editor on the format of a combo.
    std::function<void(QWidget* Combo)> EditarFormatoImpreso;
    // Creates a window of a class by its name (nullptr for an unknown class).
    std::function<TForm*(const QString& Clase)> CrearFormulario;
    // The related-record map: "TABLA.Campo=Clase[:SegundoCampo]" lines (framework form's).
    std::function<QStringList()> ClavesForaneas;
    // The main window (its caption names the control under the mouse in administrator mode).
    std::function<QWidget*()> VentanaPrincipal;
    // Starts a program of the program folder with a list of arguments.
    std::function<bool(const QString& Programa, const QStringList& Argumentos)> EjecutarPrograma;
};

class TTeclasEstandar : public QObject
{
    Q_OBJECT
public:
    explicit TTeclasEstandar(QObject* parent = nullptr);

    // The record of keys pressed on data forms.
    QString BufferFormKeyDown;
    // User setting "DesactivarPuntoPorComaDecimal" (read again when a form is configured).
    QString DesactivarPuntoPorComaDecimal = QStringLiteral("NO");

    TAccesoRejilla Rejilla;
    TServiciosTeclas Servicios;

    void FormKeyDownStandard(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift,
                             const QString& Parametros = {}, const QString& Opciones = {});
    void FormKeyPressStandard(QObject* Sender, QChar& Key, const QString& Parametros = {},
                              const QString& Opciones = {});
    // Sets the form's key preview and attaches the standard key handlers to the key events it
    // leaves empty.
    void Instalar(TForm* Form);

    // Internal messaging ("MensajeriaInternaActivada" = "SI"): starts QUIBOWIN.EXE with the
    // user and Parametros.
    void AccesoMensajeriaInterna(const QString& Parametros = {});
    // The user-defined fields of the current record (Ctrl+Num+, menu entry "Campos de Usuario").
    void CamposUsuario(QObject* Sender);

private:
    bool Tecla(TForm* form, QWidget* activo, int& key, Qt::KeyboardModifiers shift);
    bool TeclaFuncion(TForm* form, QWidget* activo, int key);
    bool TeclaControl(TForm* form, QWidget* activo, int key, Qt::KeyboardModifiers shift);
    void TeclaF2(TForm* form, QWidget* activo);
    bool CalculadoraCampo(TField* campo);
    void ConmutarAgregarConDuplicacion(TForm* form);
    void InsertarTextoAlmacenado(QWidget* activo);
    void SaltarRegistroRelacionado(TForm* form, QWidget* activo);
    void AgregarControlNoVisible();
    QString DestinoRelacionado(TField* campo) const;
    TForm* FormularioDeClase(const QString& clase) const;
    TDataSet* DataSetActivo(TForm* form, QWidget* activo, bool incluirEdicion) const;
    TField* CampoDe(QWidget* activo) const;
    bool EsRejilla(QWidget* w) const { return w && Rejilla.EsRejilla && Rejilla.EsRejilla(w); }
    bool Editando(QWidget* rejilla) const;
};

// The control of a form that has the focus: the nearest of our controls (or a grid) holding
// the focus widget; nullptr when nothing of the form has it.
QWidget* ControlActivo(TForm* Form);
// Whether a control is a memo (plain or data-bound): Enter types a line break there.
bool EsMemo(const QWidget* Control);
