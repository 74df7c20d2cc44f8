#pragma once
// The program's MDI main window: the frame of every area window, the owner of the main menu and
// the place where a run becomes a working session. Its first show creates the central data
// module, logs the user in, checks the right to the program, chooses the company, connects its
// database and creates the area data modules; "Cambio Empresa" repeats the company part.

#include "platform/ui/Form.h"

#include <QString>
#include <functional>

class QLabel;
class QMdiArea;
class QMenuBar;
class TMainMenu;
class TMenuItem;
class TXOQTable;
class TFiltroEventosAplicacion;

class TfKMUVMENU : public TForm
{
    Q_OBJECT
public:
    explicit TfKMUVMENU(QWidget* parent = nullptr);
    ~TfKMUVMENU() override;

    // Components.
    QLabel* Image1;
    QLabel* IrAPaginaWeb;
    QLabel* ImagenXOQ;
    QLabel* ImagenLogotipo;
    QLabel* ImageDeclaracionResponsableVerifactu;
    TXOQTable* Empresa;
    TMainMenu* MainMenu1;
    QMdiArea* AreaMDI;
    QMenuBar* BarraMenu;

    // The caption when the window was created: key of the program's right and translations.
    QString TituloForm;
    bool ActivarProgramasIniciales = false;
    bool CheckTicketBAIActivado = false;

    // Creation: only records what later steps need (the framework form may not exist yet).
    Q_INVOKABLE void FormCreate(QObject* Sender = nullptr);
    // First show: data module, log-in, right to the program, company. False when start-up
    // ended (the message has been shown and the end of the application requested).
    Q_INVOKABLE bool FormShow(QObject* Sender = nullptr);
    Q_INVOKABLE void FormActivate(QObject* Sender = nullptr);
    Q_INVOKABLE void FormResize(QObject* Sender = nullptr);
    // The published operation other windows call by name after changing parameters.
    Q_INVOKABLE void SetOpcionesMenu(QObject* Sender = nullptr);

    // Creates TModuloDatos and, with a company active, the area data modules in their order.
    void CrearModulosDatos();
    enum TResultadoActivacion {
        Activada,
        AccesoDenegado,
        TransaccionAbierta,
        NoEncontrada,
        BaseDatosInaccesible
    };
    // Activates CodigoEmpresaActiva. Refused (no access, open transaction, unknown company, a
    // company database that cannot be opened): everything stays as it was; only a refused
    // access leaves CodigoEmpresaActiva at 0 for the caller to restore.
    TResultadoActivacion ActivarEmpresa();
    // Lets the user pick one of the companies of the user's setting "Empresas"; true when a
    // company was picked (it becomes CodigoEmpresaActiva).
    bool SeleccionarEmpresa();
    // The company search: the condition "Codigo IN (...)" (numbers only) -> the chosen code or
    // 0 when cancelled. By default the option-search dialog over those companies.
    std::function<int(const QString& Condicion)> BusquedaEmpresa;

    // Dispatch of a window command.
    void AbrirProgramaMenu(const QString& Clase, TForm* Instancia, QObject* Sender,
                           const QString& NombreForm, const QString& Opciones = {});
    // Disables the commands whose window class is not in this installation.
    void AplicarDisponibilidadVentanas();

    // Ends the application (tests observe it).
    std::function<void()> Terminar;
    // The session is working (first show completed).
    bool SesionIniciada() const { return m_sesionIniciada; }
    TMenuItem* Item(const QString& Nombre) const;

public slots:
    // Operations of the menu items.
    void CambioEmpresa1Click(QObject* Sender = nullptr);
    void ConfiguracionPersonal1Click(QObject* Sender = nullptr);
    void ConsultarIA1Click(QObject* Sender = nullptr);
    void Salir1Click(QObject* Sender = nullptr);
    void VerificacionFirmaElectronica1Click(QObject* Sender = nullptr);
    void AplicacionesEspeciales1Click(QObject* Sender = nullptr);
    void OrganizarIconos1Click(QObject* Sender = nullptr);
    void Ayuda1Click(QObject* Sender = nullptr);
    void IndicedeAyuda1Click(QObject* Sender = nullptr);
    void AyudadeMenu1Click(QObject* Sender = nullptr);
    void AyudaDeClick(QObject* Sender = nullptr);
    void AccesoSoporteRemoto1Click(QObject* Sender = nullptr);
    void EnvioEMailSoporte1Click(QObject* Sender = nullptr);
    void DeclaracionResponsableVerifactu1Click(QObject* Sender = nullptr);
    void LoNuevoDeMenuClick(QObject* Sender = nullptr);
    void Acercade1Click(QObject* Sender = nullptr);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void MostrarFondo();
    void ConectarComandos();
    void ClickComandoVentana(TMenuItem* Item);
    bool AbrirTablaEmpresa();
    // Whether the company's database opens (on a connection of its own); the reason if not.
    bool BaseDatosEmpresaUtilizable(int Codigo, QString& Motivo) const;
    QString TextoBaseDatosInaccesible(int Codigo, const QString& Motivo) const;
    // After a failed switch: the company in use connected again with its data modules.
    void VolverAEmpresaEnUso();
    // The user's setting "Empresas" as company codes (lines that are no number left out).
    QStringList EmpresasDelUsuario() const;
    int BuscarEmpresaEnLista(const QString& Condicion);
    bool Fatal(const QString& Texto);
    void AplicarDerechosMenu();
    void HabilitarItems(const QStringList& Claves, bool Habilitado);
    void EjecutarProgramasIniciales();
    // Help: F1 to the right item, the help identifier of a name (XOQWIN.MAP; 0 when not
    // listed) and the viewer on the help file.
    void AsignarTeclaAyuda();
    int IdAyuda(const QString& Nombre) const;
    void AbrirAyuda(int IdContexto);
    QString Traducir(const QString& Texto) const;
    void RellenarMenuVentana();

    bool m_sesionIniciada = false;
    bool m_primeraMuestra = true;
    bool m_empresaCreada = false;
    // The company whose database is connected (0: none yet).
    int m_empresaEnUso = 0;
    TFiltroEventosAplicacion* m_filtroEventos = nullptr;
};

// The verification report of a document's signatures as the detail viewer shows it: the file,
// then one "<b>Name In Words: </b>value<br>" per Name=Value line of the helper's result, an
// extra break before the signing date.
QString HtmlVerificacionFirma(const QString& Archivo, const QString& Resultado);

// The running program's main window (nullptr before it exists).
extern TfKMUVMENU* fKMUVMENU;
// EMPRESA.Nombre of the active company (listing headers, e-mail signatures).
extern QString NombreEmpresaActiva;
