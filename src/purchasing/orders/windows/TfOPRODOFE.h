#pragma once
// "Consulta de Detalle de Ofertas de Proveedor": the supplier-quote lines of a selection of
// suppliers, our references, quote and validity dates, articles (an operation's lines by the
// component it works on), line states and analysis groups, with what was offered and what
// orders took of each line, totals and access to the quote.

#include "purchasing/orders/windows/VentanaConsultaCompras.h"

#include <QLineEdit>

class TfOPRODOFE : public TVentanaConsultaCompras
{
    Q_OBJECT
public:
    explicit TfOPRODOFE(QWidget* parent = nullptr);

    static QString Titulo()
    {
        return QStringLiteral("Consulta de Detalle de Ofertas de Proveedor");
    }

    QLineEdit* EditDesdeFOferta = nullptr;
    QLineEdit* EditHastaFOferta = nullptr;
    QLineEdit* EditDesdeArticulo = nullptr;
    QLineEdit* EditHastaArticulo = nullptr;
    QLineEdit* EditDesdeProveedor = nullptr;
    QLineEdit* EditHastaProveedor = nullptr;
    QLineEdit* EditDesdeFValidez = nullptr;
    QLineEdit* EditHastaFValidez = nullptr;
    QLineEdit* EditDesdeNuestraReferencia = nullptr;
    QLineEdit* EditHastaNuestraReferencia = nullptr;
    QRadioButton* PorProveedor = nullptr;
    QRadioButton* PorNuestraReferencia = nullptr;
    QRadioButton* PorFechaOferta = nullptr;
    QRadioButton* PorArticulo = nullptr;
    QRadioButton* PorFechaValidez = nullptr;
    QCheckBox* Ofertadas = nullptr;
    QCheckBox* Aceptadas = nullptr;
    QCheckBox* Denegadas = nullptr;
    QPushButton* pbAccederA_Introduccion = nullptr;

    bool ValidacionDatosOK() override;
    // The quote of the current row in the supplier-quote window.
    Q_INVOKABLE TForm* pbAccederA_IntroduccionClick(QObject* Sender = nullptr);

protected:
    QString Sentencia(QVariantList& Valores, const QString& Join, const QString& Where) override;
    QString EnlaceGruposAnalisis() const override
    {
        return QStringLiteral("ARTICULO=L.CodigoArticulo,PROVEEDR=O.CodigoProveedor");
    }
    void CompletarFilas(TResultadoConsulta& Resultado) override;
    QColor ColorFila(int Fila) const override;
    void IndiceOrdenacion(QString& Nombre, QStringList& Campos) const override;
    QString CampoNumero() const override { return QStringLiteral("NumeroOferta;Linea"); }
    QStringList CamposTotales() const override
    {
        return {"Cantidad", "Importe", "CantidadAceptada", "ImporteAceptado"};
    }
    QString NombreListado() const override
    {
        return QStringLiteral("O.Proveedor|Consulta de Ofertas");
    }
    QString TextoVerDetalle() const override { return {}; }
    QString TextoCancelarFiltros() const override { return QStringLiteral("&Cancelar Filtros"); }
    QWidget* ControlInicial() const override { return EditDesdeProveedor; }
    QString TextoTotal(int Indice, double Suma) const override;
};
