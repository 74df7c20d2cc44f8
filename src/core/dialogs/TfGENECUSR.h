#pragma once
// "Configuración Personal": what the person at this workstation chooses for the program — the
// look (theme, magnification, main-window size, interface mode), the dashboard's default
// content and initial state, the checks run at start, the certificates — kept in the
// configuration file's section "Configuración " + the operating-system user name; and the
// change of the program user's password (stored hashed, in the general database).

#include "platform/ui/Form.h"

#include <QStringList>
#include <functional>

class QListWidget;
class TBitBtn;
class TCheckBox;
class TComboBox;
class TPageControl;

class TfGENECUSR : public TForm
{
    Q_OBJECT
public:
    explicit TfGENECUSR(QWidget* parent = nullptr);

    // The section of the configuration file that belongs to this user.
    static QString SeccionUsuario();
    // The main-window sizes offered.
    static QStringList DimensionesVentana();
    // Whether the main window's size text ("SVGA 800x600") is below 1280 x 720.
    static bool DimensionCritica(const QString& Dimensiones);

    TPageControl* PageControl1 = nullptr;
    TCheckBox* EditAnularModalidadCoat = nullptr;
    TComboBox* EditAspectoAplicacion = nullptr;
    TComboBox* EditMagnificacionAplicacion = nullptr;
    TComboBox* EditDimensionesVentanaPrincipal = nullptr;
    TComboBox* EditModalidadInterfazOperativa = nullptr;
    TCheckBox* ReinicializarValores = nullptr;
    TComboBox* EditSituacionInicialMiDashboard = nullptr;
    QListWidget* EditCfgMiDashboardDefault = nullptr;
    TCheckBox* ForzarReinicioCfgMiDashboard = nullptr;
    TBitBtn* pbSubir_Item = nullptr;
    TBitBtn* pbBajar_Item = nullptr;
    TBitBtn* pbEliminar_Item = nullptr;
    TBitBtn* pbAgregar_Item = nullptr;
    TBitBtn* pbRestablecer_CfgMiDashboardDefault = nullptr;
    // The five start-up checks, in the order of kClavesDiagnostico.
    QList<TCheckBox*> EditDiagnostico;
    TComboBox* EditCertificadoFirmaElectronica = nullptr;
    TComboBox* EditCertificadoOrganismoTributario = nullptr;
    TComboBox* EditTipoUbicacionCertificado = nullptr;
    TBitBtn* pbCambiarEstado2_ClaveAcceso = nullptr;
    TBitBtn* pbAplicar = nullptr;
    TBitBtn* pbCancelar = nullptr;

    // Writes one key of the user's section (tests watch the order through it).
    std::function<void(const QString& Clave, const QString& Valor)> GrabarClave;

public slots:
    void pbAplicarClick(QObject* Sender = nullptr);
    void pbCancelarClick(QObject* Sender = nullptr);
    void EditAnularModalidadCoatClick(QObject* Sender = nullptr);
    void pbSubir_ItemClick(QObject* Sender = nullptr);
    void pbBajar_ItemClick(QObject* Sender = nullptr);
    void pbEliminar_ItemClick(QObject* Sender = nullptr);
    void pbAgregar_ItemClick(QObject* Sender = nullptr);
    void pbRestablecer_CfgMiDashboardDefaultClick(QObject* Sender = nullptr);
    void pbCambiarEstado2_ClaveAccesoClick(QObject* Sender = nullptr);

private:
    void ConstruirControles();
    QWidget* PaginaGeneral();
    QWidget* PaginaDashboard();
    QWidget* PaginaDiagnostico();
    QWidget* PaginaCertificados();
    QWidget* PaginaAdicional();
    void Cargar();
    void Grabar();
    QString Leer(const QString& Clave, const QString& Defecto) const;
    QString TextoDashboard() const;
    bool ClaveActualCorrecta(const QString& Clave) const;
};
