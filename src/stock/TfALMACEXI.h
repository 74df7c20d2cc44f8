#pragma once
// "Consulta de Existencias": stock, reserved, available and pending quantities of a range of
// articles, in their unit of measure or an alternative unit. The figures of a row are computed
// when the row is first shown (or filtered), once.

#include "platform/ui/Form.h"
#include "stock/ConsultaExistencias.h"

class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;
class TMDAlmacen;
class TMainMenu;
class TModeloExistencias;
class TDatosConsulta;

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
    QTableView* DBGrid1 = nullptr;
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
    // What the listing gets: the rows that pass the filters, with their figures.
    TDatosConsulta* DatosListado();
    // The conditions on the computed columns ("Campo;Operador;Valor" lines).
    void AplicarFiltros(const QStringList& Filtros);

protected:
    bool eventFilter(QObject* Objeto, QEvent* Evento) override;

private:
    void CambiarUnidad();
    void CrearMenu();

    TMDAlmacen* m_almacen = nullptr;
    TConsultaExistencias m_consulta;
    TModeloExistencias* m_modelo = nullptr;
    TDatosConsulta* m_listado = nullptr;
};
