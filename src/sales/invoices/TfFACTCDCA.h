#pragma once
// "Consulta de documentos DuZU": the road-transport control documents of a range of transport
// dates, pending (no identifier from the hub yet) or sent, with the documents, origins and
// destinations of their lines, and access to the document's entry window. It changes nothing.

#include "platform/ui/Form.h"
#include "core/dialogs/ConsultaVentas.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTableView;
class TSqlConnection;

class TfFACTCDCA : public TForm
{
    Q_OBJECT
public:
    explicit TfFACTCDCA(QWidget* parent = nullptr);
    ~TfFACTCDCA() override;

    static QString Titulo() { return QStringLiteral("Consulta de documentos DuZU"); }

    QLineEdit* EditDesdeFTransporte = nullptr;
    QLineEdit* EditHastaFTransporte = nullptr;
    QCheckBox* Pendientes = nullptr;
    QCheckBox* Enviados = nullptr;
    QPushButton* pbAplicar = nullptr;
    QPushButton* pbAccederA_Documento = nullptr;
    QPushButton* pbSalir = nullptr;
    QTableView* DBGrid1 = nullptr;
    TModeloConsulta* Qry = nullptr;
    TFiltroConsulta* Vista = nullptr;

    Q_INVOKABLE bool ValidacionDatosOK();
    Q_INVOKABLE void pbAplicarClick(QObject* Sender = nullptr);
    // Opens the document's entry window on the current row; nullptr when that is not possible.
    Q_INVOKABLE TForm* pbAccederA_DocumentoClick(QObject* Sender = nullptr);
    // The filter dialog on the rows shown; the query is not run again.
    Q_INVOKABLE void FiltrarRegistros1Click(QObject* Sender = nullptr);
    Q_INVOKABLE void CancelarFiltros1Click(QObject* Sender = nullptr);
    Q_INVOKABLE void pbSalirClick(QObject* Sender = nullptr);
    void FiltrarRegistrosporValor(TFiltroValor::TTipo Tipo);
    void EjecutarConsulta();

    // The short text of a line's document: "Albaran:15" -> "Alb 15", "Consignacion:" -> "Csg ",
    // "Compras:" -> "Ped ".
    static QString DocumentoAuxiliar(const QString& Tipo, const QString& Numero);
    static QString NombreCanal(const QString& Canal);

private:
    void CalcularCampos(TResultadoConsulta& r, TSqlConnection& Conexion);
    QVariant ValorActual(const QString& Campo) const;
};
