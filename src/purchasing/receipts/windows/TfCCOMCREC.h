#pragma once
// "Consulta de Registros de Entrada": the goods-receipt lines of a selection of suppliers,
// articles (an operation's lines by the component it works on), receipt dates, purchase orders
// and analysis groups, filtered in memory by whether they were invoiced, with totals of the
// quantity and of the amount in the base currency, and access to the receipt.

#include "purchasing/orders/windows/VentanaConsultaCompras.h"

#include <QLineEdit>

class TfCCOMCREC : public TVentanaConsultaCompras
{
    Q_OBJECT
public:
    explicit TfCCOMCREC(QWidget* parent = nullptr);

    static QString Titulo() { return QStringLiteral("Consulta de Registros de Entrada"); }

    QLineEdit* DesdeProveedor = nullptr;
    QLineEdit* HastaProveedor = nullptr;
    QLineEdit* DesdeArticulo = nullptr;
    QLineEdit* HastaArticulo = nullptr;
    QLineEdit* DesdeFecha = nullptr;
    QLineEdit* HastaFecha = nullptr;
    QLineEdit* DesdePedido = nullptr;
    QLineEdit* HastaPedido = nullptr;
    QRadioButton* PorFechaEntrada = nullptr;
    QRadioButton* PorProveedor = nullptr;
    QRadioButton* PorArticulo = nullptr;
    QRadioButton* PorDestino = nullptr;
    QCheckBox* Pendientes = nullptr;
    QCheckBox* Facturados = nullptr;
    QPushButton* pbAccederA_IntroduccionRegistrosEntrada = nullptr;

    bool ValidacionDatosOK() override;
    // The receipt of the current row in the goods-receipt window.
    Q_INVOKABLE TForm* pbAccederA_IntroduccionRegistrosEntradaClick(QObject* Sender = nullptr);

protected:
    QString Sentencia(QVariantList& Valores, const QString& Join, const QString& Where) override;
    QString EnlaceGruposAnalisis() const override
    {
        return QStringLiteral("ARTICULO=L.CodigoArticulo,PROVEEDR=L.CodigoProveedor");
    }
    void CompletarFilas(TResultadoConsulta& Resultado) override;
    // The invoicing situation: "Pendientes" the lines without an invoice, "Facturados" those
    // with one.
    bool FilaVisible(int Fila) const override;
    QColor ColorFila(int Fila) const override;
    void IndiceOrdenacion(QString& Nombre, QStringList& Campos) const override;
    QString CampoNumero() const override { return QStringLiteral("NumeroRegistro;Linea"); }
    // The amount adds each line converted at its own receipt's rate.
    QStringList CamposTotales() const override { return {"Cantidad", "ImporteMonedaBase"}; }
    QString NombreListado() const override { return QStringLiteral("C.Recepciones|C.Recepciones"); }
    QString TextoVerDetalle() const override { return {}; }
    QString TextoCancelarFiltros() const override { return QStringLiteral("&Cancelar Filtros"); }
    QWidget* ControlInicial() const override { return DesdeProveedor; }
    QString TextoTotal(int Indice, double Suma) const override;
};
