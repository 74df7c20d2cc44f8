#pragma once
// "Mi Dashboard": the user's web parts, each a titled dock panel with its own browser, which
// the user arranges by dragging; the parts and the saved arrangement are settings of the
// user's section of the configuration file.

#include "platform/ui/Form.h"

#include <QList>
#include <QStringList>

class QDockWidget;
class QMainWindow;
class QWebEngineView;
class TLabel;

class TfGENEDASH : public TForm
{
    Q_OBJECT
public:
    explicit TfGENEDASH(QWidget* parent = nullptr);
    ~TfGENEDASH() override;

    // The dock site all the parts live in.
    QMainWindow* MainDockSite = nullptr;
    // The parts ("title|address" each), their panels, browsers and title labels, alike indexed.
    QStringList ListaVParts;
    QList<QDockWidget*> VParts;
    QList<QWebEngineView*> WebBrowsers;
    QList<TLabel*> Labels;

    // The section of the configuration file that holds the dashboard's settings.
    static QString SeccionConfiguracion();

public slots:
    void CargarMiDashboard();
    void GuardarConfiguracionMiDashboard();
    void LiberarVParts();
    // The browser of the clicked title goes back to the part's address.
    void LabelClick(QObject* Sender);
    void MostrarMiDashboardClick(QObject* Sender = nullptr);
    void OcultarMiDashboardClick(QObject* Sender = nullptr);
    void GuardarConfiguracionActualMiDashboardClick(QObject* Sender = nullptr);
    void CerrarMiDashboardClick(QObject* Sender = nullptr);
    void AbrirMiDashboardClick(QObject* Sender = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void CrearVPart(int Indice, const QString& Titulo);
    static QString DireccionParte(const QString& Linea);
    // Every entry of the main menu's dashboard item enabled, or only "AbrirMiDashboard".
    static void HabilitarMenuDashboard(bool Todo);
    bool m_cargado = false;
};
