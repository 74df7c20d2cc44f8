#pragma once
// "Personas de Contacto": the contact persons of one owner record (a customer, an agent, a
// carrier...), one at a time, with their photo. Every saved contact gets a number unique over
// the whole table, drawn under the cross-workstation lock "Nuevo Contacto".

#include "core/dialogs/masters/MaestroGeneral.h"

class TDataSet;
class TPageControl;
class TPanelFoto;
class TSqlConnection;
class TSpeedButton;
class TTabSheet;

class TfGENECONT : public TfMaestroGeneral
{
    Q_OBJECT
public:
    explicit TfGENECONT(QWidget* parent = nullptr);
    ~TfGENECONT() override;

    // The owner, set by the opener before the window is created.
    static QString NombreTablaContactos;
    static QString CodigoTablaContactos;

    TDBEdit* EditCodigo = nullptr;
    TDBEdit* EditNombre = nullptr;
    TDBComboBox* EditIdioma = nullptr;
    TDBEdit* EditDirecCorreoElectronico = nullptr;
    TDBEdit* EditDirecPaginaWeb = nullptr;
    TDBMemo* DBMemo1 = nullptr;
    TPageControl* PageControl1 = nullptr;
    TPanelFoto* PanelFoto = nullptr;
    bool EstaBorrandoDatos = false;

    // The contact's own key text for attachments and photos: table|owner key|contact code.
    QString ClaveContacto() const;

    Q_INVOKABLE void pbIrA_AbrirCorreoElectronicoClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbIrA_AbrirPaginaWebClick(QObject* Sender = nullptr);
    // Saving through the commands frees the numbering lock as soon as the save ends.
    Q_INVOKABLE void pbConformeClick(QObject* Sender = nullptr);
    Q_INVOKABLE bool GrabarDatos();

protected:
    QVariantMap ValoresNuevaFila() const override;
    bool ComprobarClave() override;

private:
    void ConstruirPaginas();
    void AntesDeGrabarContacto(TDataSet* DataSet);
    void AntesDeCancelar(TDataSet* DataSet);
    void AntesDeEliminar(TDataSet* DataSet);
    void MostrarFoto();
    void LiberarBloqueo();
    bool EliminarFotos(const QString& Clave);

    std::function<void(TDataSet*)> m_antesDeGrabarMarco;
};

// The caption of the window for an owner: "Personas de Contacto", the kind of owner, its key
// and its name.
QString TituloContactos(const QString& NombreTabla, const QString& Clave, const QString& Nombre);
// The next contact number: the highest one plus 1 (1 in an empty table).
int SiguienteCodigoContacto(TSqlConnection& Conexion);
