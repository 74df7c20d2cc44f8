#pragma once
// "Búsqueda de Irregularidades de Tarvelo": the options of the search for broken sales data and
// its repairs, the run, and its HTML report. Repairs need full access to the program.

#include "platform/ui/Form.h"

#include <QStringList>
#include <functional>

class QCheckBox;
class QLineEdit;
class QPushButton;
class TStatusBar;

class TfFACTBIRR : public TForm
{
    Q_OBJECT
public:
    explicit TfFACTBIRR(QWidget* parent = nullptr);
    ~TfFACTBIRR() override;

    static QString Titulo() { return QStringLiteral("Búsqueda de Irregularidades de Tarvelo"); }

    QLineEdit* DesdeFecha = nullptr;
    QCheckBox* EmitirInforme = nullptr;
    QCheckBox* CorregirIrregularidades = nullptr;
    QCheckBox* cbBuscarOfertasSinCabecera = nullptr;
    QCheckBox* cbBuscarOfertasSinLineas = nullptr;
    QCheckBox* cbBuscarPedidosSinCabecera = nullptr;
    QCheckBox* cbBuscarPedidosSinLineas = nullptr;
    QCheckBox* cbBuscarAlbaranesSinCabecera = nullptr;
    QCheckBox* cbBuscarAlbaranesSinLineas = nullptr;
    QCheckBox* cbBuscarMovimientosInconexos = nullptr;
    QCheckBox* cbBuscarFacturasSinAlbaranesAsociados = nullptr;
    QCheckBox* cbBuscarLineasAlbaranSinMovimiento = nullptr;
    QCheckBox* cbBuscarMovimientosDuplicadosLineasAlbaran = nullptr;
    QPushButton* pbActivar_OpcionesTarvelo = nullptr;
    QPushButton* pbDesactivar_OpcionesTarvelo = nullptr;
    QPushButton* pbProcesar = nullptr;
    QPushButton* pbSalir = nullptr;
    TStatusBar* StatusBar1 = nullptr;

    // The report of the last run.
    QStringList InformeGlobal;

    Q_INVOKABLE void pbProcesarClick(QObject* Sender = nullptr);
    Q_INVOKABLE void CorregirIrregularidadesClick(QObject* Sender = nullptr);
    Q_INVOKABLE void cbBuscarLineasAlbaranSinMovimientoClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbActivar_OpcionesTarveloClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbDesactivar_OpcionesClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbSalirClick(QObject* Sender = nullptr);
    void MostrarProgreso(const QString& Texto);

    // How the report is shown (the detail viewer; tests replace it).
    static std::function<void(const QString& Texto, const QString& Titulo, const QString& Opciones)> MostrarInforme;

private:
    QList<QCheckBox*> Comprobaciones() const;
};
