#pragma once
// "Consulta de Detalle de Ofertas a Cliente": the customer quote lines of a selection of
// customers, articles, quote and request dates, line states and denial reasons, with what was
// ordered of each, totals, access to the quote, and the change of every line of the selection to
// "Aceptada" or "Denegada" at once.

#include "core/dialogs/ConsultaVentanaVentas.h"

class QListWidget;

class TfOCLIDOFE : public TVentanaConsultaVentas
{
    Q_OBJECT
public:
    explicit TfOCLIDOFE(QWidget* parent = nullptr);

    static QString Titulo() { return QStringLiteral("Consulta de Detalle de Ofertas a Cliente"); }

    QLineEdit* EditDesdeArticulo = nullptr;
    QLineEdit* EditHastaArticulo = nullptr;
    QLineEdit* EditDesdeFOferta = nullptr;
    QLineEdit* EditHastaFOferta = nullptr;
    QLineEdit* EditDesdeFSolicitud = nullptr;
    QLineEdit* EditHastaFSolicitud = nullptr;
    QRadioButton* PorFechaOferta = nullptr;
    QRadioButton* PorArticulo = nullptr;
    QRadioButton* PorFechaSolicitud = nullptr;
    QCheckBox* Solicitadas = nullptr;
    QCheckBox* Ofertadas = nullptr;
    QCheckBox* Aceptadas = nullptr;
    QCheckBox* Denegadas = nullptr;
    QCheckBox* Sustituidas = nullptr;
    // Every denial reason as "code - description"; usable while "Denegadas" is ticked.
    QListWidget* MotivosDenegacion = nullptr;
    QPushButton* pbAccederA_Ofertas = nullptr;
    QPushButton* pbPasarAAceptadas = nullptr;
    QPushButton* pbPasarADenegadas = nullptr;
    // The current row's description and customer name.
    QLineEdit* EditDescripcion = nullptr;
    QLineEdit* EditNombre = nullptr;

    bool ValidacionDatosOK() override;
    Q_INVOKABLE TForm* pbAccederA_OfertasClick(QObject* Sender = nullptr);
    // No detail list: the lines are the rows.
    void VerDetalledeAlbaranClick(QObject* = nullptr) override {}
    Q_INVOKABLE void pbTotalesClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbPasarAAceptadasClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbPasarADenegadasClick(QObject* Sender = nullptr);
    // Every line of the last query (whatever the filters show) takes the state (needs full
    // access to the window's program); the quotes that could not be changed are named in one
    // message.
    void CambiarEstadoLineas(const QString& Estado);

protected:
    QString Sentencia(QVariantList& Valores, const QString& Join, const QString& Where) override;
    QString EnlaceGruposAnalisis() const override
    {
        return QStringLiteral("ARTICULO=L.CodigoArticulo,CLIENTE=O.CodigoCliente");
    }
    void CompletarFilas(TResultadoConsulta& Resultado) override;
    bool FilaVisible(int Fila) const override;
    QColor ColorFila(int Fila) const override;
    void IndiceOrdenacion(QString& Nombre, QStringList& Campos) const override;
    QString CampoNumero() const override { return QStringLiteral("NumeroOferta;Linea"); }
    QStringList CamposTotales() const override;
    QString NombreListado() const override { return QStringLiteral("O.Clientes|Consulta de Ofertas"); }
    QString TextoVerDetalle() const override { return {}; }
    QString PerfilGruposAnalisis() const override { return QStringLiteral("Articulo,Cliente"); }
    QString TextoTotal(int Indice, double Suma) const override;

private:
    // The states of the ticked boxes, in the order "Solicitada", "Ofertada", "Aceptada",
    // "Denegada", "Sustituida".
    QStringList EstadosMarcados() const;
    QList<int> MotivosSeleccionados() const;
    void CargarMotivos();
    void MostrarFilaActual();

    // The last statement run, which the state change runs again.
    QString m_sql;
    QVariantList m_valores;
};
