#pragma once
// The frame of the query windows of sales (invoices, delivery notes, orders, quotes) and
// purchasing (purchase-order and supplier-quote lines, goods receipts): a selection panel, one
// statement run with bound values, its rows kept in memory and shown through a sort and filter
// proxy, situation filters, sort indexes, title-click sorting, value filters, totals, and the
// access to a document's own window by class name.

#include "platform/ui/Form.h"
#include "core/dialogs/ConsultaVentas.h"

#include <QDate>
#include <QHash>
#include <QPair>

class QCheckBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;
class TPopupMenu;
class TSqlConnection;

// The lines of a document in the detail list (columns as "Title,Field,Width" lines; the
// statement's ":Numero" gets the number); a failing statement warns and shows nothing.
void VerDetalleConsulta(const QString& Titulo, const QString& Columnas, const QString& Sql, const QVariant& Numero);

class TVentanaConsultaVentas : public TForm
{
    Q_OBJECT
public:
    ~TVentanaConsultaVentas() override;

    // The customer range and valuation of the sales windows (null in the others).
    QLineEdit* EditDesdeCliente = nullptr;
    QLineEdit* EditHastaCliente = nullptr;
    QCheckBox* ValoracionEnMonedaBase = nullptr;
    QPushButton* pbAplicar = nullptr;
    QPushButton* pbTotales = nullptr;
    QPushButton* pbRangoGruposAnalisis = nullptr;
    QPushButton* pbImprimir = nullptr;
    QPushButton* pbSalir = nullptr;
    // The ordering option the sales windows share (null in the others).
    QRadioButton* PorCliente = nullptr;
    QTableView* DBGrid1 = nullptr;
    TPopupMenu* PopupMenu1 = nullptr;
    TModeloConsulta* Modelo = nullptr;
    // The rows shown: the in-memory rows through the situation and value filters and the index.
    TFiltroConsulta* ClientDataSet1 = nullptr;

    QString GruposAnalisisSeleccionados;
    QString NombreIndice;
    QString CamposIndice;
    QString ProximaOrdenacion = QStringLiteral("Ascendente");

    Q_INVOKABLE void pbAplicarClick(QObject* Sender = nullptr);
    Q_INVOKABLE void OrdenacionClick(QObject* Sender = nullptr);
    Q_INVOKABLE void SituacionClick(QObject* Sender = nullptr);
    Q_INVOKABLE void DBGrid1TitleClick(int Columna);
    Q_INVOKABLE void pbRangoGruposAnalisisClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbImprimirClick(QObject* Sender = nullptr);
    // The filter dialog on the rows shown (saved filters under the window's name).
    Q_INVOKABLE void FiltrarRegistros1Click(QObject* Sender = nullptr);
    Q_INVOKABLE void CancelarFiltros1Click(QObject* Sender = nullptr);
    Q_INVOKABLE void RestaurarConfiguracinOriginalRejilla1Click(QObject* Sender = nullptr);
    Q_INVOKABLE void pbSalirClick(QObject* Sender = nullptr);
    // "&Ver Detalle de Albarán": the lines that served the current row (TextoVerDetalle names
    // the menu item; a window without such a list has no item).
    Q_INVOKABLE virtual void VerDetalledeAlbaranClick(QObject* Sender = nullptr) { Q_UNUSED(Sender); }
    // A filter on the value of the current cell's field: "Igual", "Desde" or "Hasta"; the query
    // then runs again.
    void FiltrarRegistrosporValor(TFiltroValor::TTipo Tipo);

    // Validates, builds, runs and loads (an answered "NO" to the row-count question leaves the
    // grid empty).
    void EjecutarConsulta();
    virtual bool ValidacionDatosOK() = 0;
    void CalcularTotales();
    // The totals as shown (texts of the totals panel), in the order of CamposTotales.
    QStringList TextosTotales() const;
    // The source row of the grid's current row; -1 without one.
    int FilaActual() const;
    // The value of a field in the visible row (through filters and index).
    QVariant ValorVisible(int Fila, const QString& Campo) const;
    int FilasVisibles() const;
    // How the detail list is shown (modally; tests replace it).
    static std::function<void(class TfGENEVDET*)> MostrarVisor;

protected:
    TVentanaConsultaVentas(QWidget* parent, const QString& Nombre, const QString& Titulo,
                           const QVector<TColumnaConsulta>& Columnas);

    // The statement of the selection; JOIN and WHERE texts of the analysis groups to merge.
    virtual QString Sentencia(QVariantList& Valores, const QString& Join, const QString& Where) = 0;
    // The link of the analysis groups ("CLIENTE=F.CodigoCliente").
    virtual QString EnlaceGruposAnalisis() const = 0;
    // Computes the fields of the rows that the statement does not give.
    virtual void CompletarFilas(TResultadoConsulta& Resultado) { Q_UNUSED(Resultado); }
    virtual bool FilaVisible(int Fila) const = 0;
    virtual QColor ColorFila(int Fila) const = 0;
    // The text colour of one cell, over the row's (invalid: the row's): the article an
    // operation's line stands for (CodigoArticulo2 of a row whose CodigoArticulo is an "OF:"
    // link) is blue.
    virtual QColor ColorCelda(int Fila, const QString& Campo) const;
    // The index of the selected ordering option.
    virtual void IndiceOrdenacion(QString& Nombre, QStringList& Campos) const = 0;
    // The document number fields (";"-separated), the last fields of every title-click index.
    virtual QString CampoNumero() const = 0;
    virtual QStringList CamposTotales() const = 0;
    // The listing's name and title for the programmable listing.
    virtual QString NombreListado() const = 0;
    // The caption of the menu item that runs VerDetalledeAlbaranClick (empty: no such item).
    virtual QString TextoVerDetalle() const { return QStringLiteral("&Ver Detalle de Albarán"); }
    // The tables whose analysis groups the range dialog offers ("Articulo,Cliente").
    virtual QString PerfilGruposAnalisis() const { return QStringLiteral("Cliente"); }
    // The caption of the menu item that cancels the filters (empty: no such item).
    virtual QString TextoCancelarFiltros() const { return QStringLiteral("Cancelar Filtros"); }
    // The control that has the focus when the window opens.
    virtual QWidget* ControlInicial() const;
    // Whether a shown row (its source row) adds to the totals.
    virtual bool FilaEnTotales(int Fila) const
    {
        Q_UNUSED(Fila);
        return true;
    }
    // How the totals panel shows the sum of the Indice-th total.
    virtual QString TextoTotal(int Indice, double Suma) const;
    // The situation boxes are part of the statement: a click runs the query again instead of
    // filtering the rows loaded.
    bool SituacionEnSentencia = false;
    // Choosing the analysis groups runs the query (otherwise they count from the next one).
    bool ConsultarTrasGrupos = false;
    // More rows than kMaximoFilasSinConfirmar ask before they are shown.
    bool ConfirmarMuchasFilas = true;
    // The warning of a statement that failed, before its reason.
    QString TextoFalloConsulta = QStringLiteral("¡Imposible ejecutar la sentencia SQL!. Motivo: ");

    // Builders of the selection panel.
    QLineEdit* Edit(const char* Nombre, const QString& Etiqueta, const QString& Inicial, int Fila, int Columna);
    QRadioButton* Opcion(const char* Nombre, const QString& Texto, QWidget* Grupo);
    QCheckBox* Situacion(const char* Nombre, const QString& Texto, QWidget* Grupo, bool Marcada);
    QPushButton* Boton(const char* Nombre, const QString& Texto, const QString& Pista);
    // A titled group of the options panel.
    QWidget* Grupo(const QString& Titulo);
    // The ordering options and situation boxes run their handlers; connected after the initial
    // state, so that creating the window runs no query.
    void ConectarOpciones(const QList<QRadioButton*>& Ordenaciones, const QList<QCheckBox*>& Situaciones);
    // Whenever the from-code is not "0", the to-edit takes it.
    void CopiarDesdeAHasta(QLineEdit* Desde, QLineEdit* Hasta);
    // Double click: the record search of the table; its key goes into the edit (or into Destino).
    void BuscarEnTabla(QLineEdit* Edit, const QString& Tabla, QLineEdit* Destino = nullptr);
    // Builds the grid, the totals panel and the menu once the subclass added its controls.
    void Terminar(const QStringList& TitulosTotales);
    // Under the grid, the current row's description and a name, read-only: edits named
    // NombreDescripcion and NombreNombre, labelled "Descripción" and EtiquetaNombre, showing the
    // fields Descripcion and CampoNombre.
    void FilaActualBajoRejilla(const char* NombreDescripcion, const char* NombreNombre, const QString& EtiquetaNombre,
                               const QString& CampoNombre, QLineEdit*& Descripcion, QLineEdit*& Nombre);
    // Opens a document's window by class name on the number (the window is closed when the
    // number is not found); nullptr when the class is absent or the user may not open it.
    TForm* AbrirDocumento(const QString& Clase, const QString& Programa, const QVariant& Numero);
    void VerDetalle(const QString& Titulo, const QString& Columnas, const QString& Sql, const QVariant& Numero)
    {
        VerDetalleConsulta(Titulo, Columnas, Sql, Numero);
    }
    TSqlConnection* Conexion() const;
    // Whether the rows shown are in more than one currency (their CampoMoneda differs).
    bool MonedasMezcladas(const QString& CampoMoneda) const;
    QColor ColorTema(unsigned Color) const;
    // An item of the grid's menu.
    void MenuItem(const QString& Texto, const QKeySequence& Tecla, std::function<void()> Accion);

    QGridLayout* PanelSeleccion = nullptr;
    QWidget* PanelOpciones = nullptr;
    QWidget* PanelBotones = nullptr;
    // What the window is called in the grid layouts and listings.
    QString m_nombre;

private:
    bool eventFilter(QObject* Objeto, QEvent* Evento) override;
    void CrearMenu();
    // The designed order and widths of the columns, under any saved layout.
    void AplicarDiseno();

    QVector<QLabel*> m_totales;
    QVector<TColumnaConsulta> m_diseno;
    // Per edit: the table searched and the edit the key goes into.
    QHash<QObject*, QPair<QString, QLineEdit*>> m_busquedas;
};
