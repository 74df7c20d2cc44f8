#pragma once
// "Consulta de Existencias": stock, reserved, available and pending quantities of a range of
// articles, in their unit of measure or an alternative unit. The grid's dataset holds the
// articles read, a block at a time as the grid comes near the end of them (all of them for a
// filter or the listing); the figures of a row are computed when the row is first shown,
// filtered or listed, once, so a long range opens as fast as its first screen.

#include "platform/ui/Form.h"
#include "platform/db/dataset/DataSet.h"
#include "stock/ConsultaExistencias.h"

class QLineEdit;
class QPushButton;
class QRadioButton;
class TDataSource;
class TDatosConsulta;
class TMDAlmacen;
class TMainMenu;
class TMenuItem;
class TXOQDBGrid;

class TfALMACEXI : public TForm
{
    Q_OBJECT
public:
    explicit TfALMACEXI(QWidget* parent = nullptr, TMDAlmacen* Almacen = nullptr);
    ~TfALMACEXI() override;

    static QString Titulo() { return QStringLiteral("Consulta de Existencias"); }

    QLineEdit* EditDesdeArticulo = nullptr;
    QLineEdit* EditHastaArticulo = nullptr;
    QRadioButton* UnidadMedida = nullptr;
    QRadioButton* UnidadAlternativaCompra = nullptr;
    QRadioButton* UnidadAlternativaVenta = nullptr;
    QPushButton* pbAplicar = nullptr;
    QPushButton* pbRangoGruposAnalisis = nullptr;
    QPushButton* pbSalir = nullptr;
    QPushButton* pbAccederA_MaestroArticulos = nullptr;
    QPushButton* pbImprimir = nullptr;
    // The articles of the last enquiry with their figures, as the grid, the filters and the
    // listing see them.
    TDatosConsulta* Articulo = nullptr;
    TDataSource* DataSource1 = nullptr;
    TXOQDBGrid* DBGrid1 = nullptr;
    TMenuItem* RestaurarConfiguracionRejilla1 = nullptr; // in the grid's pop-up menu
    TMainMenu* MainMenu1 = nullptr;
    QString GruposAnalisisSeleccionados;

    TConsultaExistencias& Consulta() { return m_consulta; }
    // The article of the grid's current row (empty without one).
    QString ArticuloActual() const;

    Q_INVOKABLE void pbAplicarClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbRangoGruposAnalisisClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbSalirClick(QObject* Sender = nullptr);
    // Opens the article master on the current article; nullptr when not allowed or not found.
    Q_INVOKABLE TForm* pbAccederA_MaestroArticulosClick(QObject* Sender = nullptr);
    // The listing designer on the rows shown, every figure computed.
    Q_INVOKABLE void pbImprimirClick(QObject* Sender = nullptr);
    // What the listing gets: the grid's dataset, its rows those that pass the filters.
    TDatosConsulta* DatosListado() { return Articulo; }
    // The conditions on the computed columns ("Campo;Operador;Valor" lines).
    void AplicarFiltros(const QStringList& Filtros);
    Q_INVOKABLE void FiltrarRegistros1Click(QObject* Sender = nullptr);
    // The filter by value of the grid's current column (Sender: the menu entry).
    Q_INVOKABLE void FiltrarRegistrosporValorClick(QObject* Sender);
    // Every filter off: the text, the conditions on the computed columns.
    Q_INVOKABLE void CancelarFiltros1Click(QObject* Sender = nullptr);
    // Deletes the saved layout: the designed one comes back the next time the window opens.
    Q_INVOKABLE void RestaurarConfiguracionRejilla1Click(QObject* Sender = nullptr);

protected:
    bool eventFilter(QObject* Objeto, QEvent* Evento) override;

private:
    void CambiarUnidad();
    void CrearMenu();
    void CrearRejilla();
    // The dataset again on the articles read; their figures are computed as they are read.
    void CargarArticulos();
    // The grid's rows of the articles read from the one at Desde on.
    QVector<TRecordValues> FilasLeidas(int Desde) const;
    // The next block of articles of the enquiry, or all the rest (the filters, the search and
    // the listing choose among all of them), added to the grid's rows.
    void LeerMasArticulos();
    void LeerTodosArticulos();
    void VigilarFinal();
    static constexpr int kFilasAntesDelFinal = 40;
    void CompletarFila(TRecordValues& Fila);

    TMDAlmacen* m_almacen = nullptr;
    TConsultaExistencias m_consulta;
    bool m_lecturaPedida = false; // a next block asked for and not yet read
};
