#pragma once
// What the windows that follow the documents of one kind sent to Varo Zud Ididuzuv share: the
// sends recorded in ZOVEDOC joined with their document, the platform state of each in words
// and colours, the state boxes that filter them, the single send, the resend of the selection,
// the synchronisation of the states with the platform and the document opened in its own
// window. Each kind gives its differences in a TClaseEnvioZoveNet.

#include "platform/db/dataset/DataSet.h"
#include "platform/ui/Form.h"

#include <QColor>
#include <QModelIndex>
#include <QVariantList>

#include <functional>

class QLabel;
class TButton;
class TCheckBox;
class TDataSource;
class TDatosConsulta;
class TIntercambioOdette;
class TMDOdette;
class TMenuItem;
class TPopupMenu;
class TXOQDBGrid;

// One kind of document the window follows.
struct TClaseEnvioZoveNet {
    QString TipoDocumento;   // "Factura", "Albaran", "Pedido"
    QString Tabla;           // the document table
    QString Alias;           // its alias in the list's statement, which qualifies the clause
    QString ColumnaNumero;   // its number column
    QString TablaSocio;      // CLIENTE or PROVEEDR
    QString ColumnaSocio;    // CodigoCliente or CodigoProveedor
    QString ColumnaTotal;    // the document's total column; empty: TotalDocumento
    // The total of a document the table does not hold, worked out for the rows that are read.
    double (TIntercambioOdette::*TotalDocumento)(int Numero) = nullptr;
    QString ColumnaTipo;     // a type column shown after the date ("TipoPedido"), or none
    QString TituloNumero;    // "N.Factura"
    QString TituloSocio;     // "Cliente"
    QString OpcionesPreseleccion;
    QString AyudaEnvio;
    QString EstadoEnvio;     // "Enviando Factura..."
    QString TextoAcceso;     // "Acceso a la Factura indicada"
    QString Programa;        // the right that opens the document
    QString ClaseDocumento;  // "TfFACTHFAC"
};

class TVentanaEnvioZoveNet : public TForm
{
    Q_OBJECT
public:
    // The company's EDI module unless another is given.
    TVentanaEnvioZoveNet(const TClaseEnvioZoveNet& Clase, QWidget* parent, TMDOdette* Odette);
    ~TVentanaEnvioZoveNet() override;

    TButton* pbEnviar_ZOVENET = nullptr;
    TButton* pbFiltrar_PreseleccionarDatos = nullptr;
    TButton* pbSincronizar = nullptr;
    TButton* pbSalir = nullptr;
    TCheckBox *VerEnviado = nullptr, *VerRecibido = nullptr, *VerAceptado = nullptr, *VerRechazado = nullptr,
              *VerOtrosEstados = nullptr;
    TXOQDBGrid* DBGrid1 = nullptr;
    TDatosConsulta* QryZoveNet = nullptr;
    TDataSource* DataSource1 = nullptr;
    TPopupMenu* PopupMenu1 = nullptr;
    TMenuItem* SeleccionMultipleRegistros = nullptr;
    TMenuItem* ReenviarDocumentosSeleccionados = nullptr;
    TMenuItem* AccesoDocumento = nullptr;
    QLabel* StatusBar1 = nullptr;

    // The kind of document the window follows.
    const TClaseEnvioZoveNet& Clase() const { return m_clase; }

    // The range values last typed in the preselection dialog.
    QString ValoresPreseleccion;
    // The range dialog over the document table with these options: its clause ("WHERE ..."
    // with "?" for its values, "" for none, "Cancelar"). Replaceable (tests).
    std::function<QString(QString& Valores, const QString& Opciones, QVariantList& Parametros)> Preseleccionar;
    // The document picked in the search window over the document table (its key values, a list;
    // null when nothing was picked). Replaceable (tests).
    std::function<QVariant()> ElegirDocumento;

    // The state of a send in words (empty or "Otros" for the others) and its row colour.
    static QString EstadoEnPalabras(const QString& SuperEstado, const QString& Estado);
    QColor ColorCelda(const QModelIndex& Celda) const;

    // The sends of the kind: with the preselection dialog when forced or not listed yet
    // (false when cancelled), else every send of the kind.
    bool ListarDocumentos(bool Forzar);
    bool Listada() const { return m_listada; }
    Q_INVOKABLE virtual void pbEnviar_ZOVENETClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbFiltrar_PreseleccionarDatosClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbSincronizarClick(QObject* Sender = nullptr);
    Q_INVOKABLE void VerEstadoClick(QObject* Sender = nullptr);
    Q_INVOKABLE void SeleccionMultipleRegistrosClick(QObject* Sender = nullptr);
    Q_INVOKABLE void ReenviarDocumentosSeleccionadosClick(QObject* Sender = nullptr);
    // The current row's document in its window; nullptr when refused or not found.
    TForm* AccesoDocumentoClick(QObject* Sender = nullptr);

protected:
    // One send through the exchange, its answer shown; the answer.
    QString EnviarDocumento(int Numero, int IdDocumento = 0);
    void MostrarEstado(const QString& Texto);
    TMDOdette* Odette() const { return m_odette; }
    // The exchange the window's sends and totals go through, made with the window.
    TIntercambioOdette& Intercambio();

private:
    void CrearControles();
    void CrearRejilla();
    bool FilaVisible(TDataSet* Datos) const;
    // Runs the current statement again.
    void Reabrir();

    TClaseEnvioZoveNet m_clase;
    TMDOdette* m_odette = nullptr;
    TIntercambioOdette* m_intercambio = nullptr;
    bool m_listada = false;
    QString m_clausula;
    QVariantList m_parametros;
};
