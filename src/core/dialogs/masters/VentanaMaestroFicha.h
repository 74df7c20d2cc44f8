#pragma once
// The form layout of the master record window: one record at a time in data-aware edits, the
// key in `EditCodigo` (typed only while a new record is entered, checked when it is left),
// the record's contact persons in a read-only grid, and optionally its photo. Deleting a record
// removes its satellite rows (documents, groups, contacts, photo, web user) and its own
// dependent rows in the deletion's transaction; cancelling a new record removes what was
// already written under its key.

#include "core/dialogs/masters/VentanaMaestro.h"

#include <initializer_list>
#include <utility>

class QFormLayout;
class QTabWidget;
class TDBEdit;
class TDBMemo;
class TPanelFoto;
class TXOQDBGrid;

class TfMaestroFicha : public TfMaestro
{
    Q_OBJECT
public:
    TDBEdit* EditCodigo = nullptr;
    TDBEdit* EditNombre = nullptr;
    TDBEdit* EditCIF = nullptr;
    TDBMemo* EditInstrucciones = nullptr;
    QTabWidget* PageControl1 = nullptr;
    TXOQTable* Contacto = nullptr;
    TXOQDataSource* DSContacto = nullptr;
    TXOQDBGrid* DBGridContacto = nullptr;
    QPushButton* pbContactos = nullptr;
    QPushButton* pbUsuarioWeb = nullptr;
    QPushButton* pbIrA_AbrirCorreoElectronico = nullptr;
    TPanelFoto* PanelFoto = nullptr;
    bool EstaBorrandoDatos = false;

    // The checks on leaving the key edit; true when the focus may move on.
    bool SalirCodigo();
    // The contact persons' window for the current record (when that window is part of the
    // program and the user may use it).
    Q_INVOKABLE void pbContactosClick(QObject* Sender = nullptr);
    // The record's web-portal user (prefix and key), in its own window when that is part of
    // the program and the user may use it.
    Q_INVOKABLE void pbUsuarioWebClick(QObject* Sender = nullptr);
    // The mail client on the record's e-mail address.
    Q_INVOKABLE void pbIrA_AbrirCorreoElectronicoClick(QObject* Sender = nullptr);

protected:
    TfMaestroFicha(const QString& Clase, const QString& NombreTabla, TTipoClave TipoClave,
                   QWidget* parent);
    // A page of the body with a form layout.
    QFormLayout* NuevaPagina(const QString& Nombre, const QString& Titulo);
    TDBEdit* NuevoEdit(QFormLayout* Pagina, const QString& Campo, const QString& Etiqueta);
    // Edits of several fields: (field, label) pairs.
    void NuevosEdits(QFormLayout* Pagina,
                     std::initializer_list<std::pair<const char*, const char*>> Campos);
    TDBMemo* NuevoMemo(QFormLayout* Pagina, const QString& Campo, const QString& Etiqueta);
    // The contacts grid (and its button) on a page; ConInsercion: the button also works while a
    // new record is entered.
    void CrearContactos(QFormLayout* Pagina, bool ConInsercion);
    void CrearFoto(QFormLayout* Pagina);
    // The web-user and e-mail buttons; Prefijo: what the web-user code starts with.
    void CrearUsuarioWebYCorreo(QFormLayout* Pagina, const QString& Prefijo);
    // The address, tax id, telephones, contact person and (ConCorreo) e-mail of a person or
    // company; PreguntaCIF: the tax-id question ("" for none).
    void CrearDatosGenerales(QFormLayout* Pagina, const QString& PreguntaCIF, bool ConCorreo);
    // `EditInstrucciones`, changed by double-click through the window's
    // EditInstruccionesDblClick.
    void CrearInstrucciones(QFormLayout* Pagina);
    // The page of contact persons, photo, web user (prefix) and e-mail.
    void CrearPaginaContactos(const QString& PrefijoUsuarioWeb);
    // Runs after every move of the main table: detail tables follow the record.
    virtual void RegistroCambiado();
    // Deletes what belongs to the record under KeyText (satellites and the window's own rows).
    virtual bool EliminarAsociados(const QString& Clave);

    void EnfocarClave() override;
    void AplicarEstadoClave(bool Editable) override;
    bool EnRejilla() const override { return false; }
    bool ClaveNumerada() const override { return true; }
    bool EliminarDependientes() override;
    void AntesDeCancelar() override;

    // The tax-id question on leaving `EditCIF` (Pregunta: the window's text); the typed value
    // stays either way. True when the focus may move on.
    bool ComprobarCIF(const QString& Pregunta);
    // The settings editor of `Instrucciones` for keys that take "SI" or "NO" (default "NO"):
    // the record goes into edit and the result replaces the memo.
    void EditarInstruccionesSINO(const QStringList& Claves);

private:
    bool m_conInsercionContactos = false;
    QString m_prefijoUsuarioWeb;
};
