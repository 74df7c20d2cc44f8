#pragma once
// "Seleccionar las Ofertas a Incorporar": for a customer, the quotes in state "Ofertada" and
// their offered lines; the user marks whole quotes or single lines, changes the quantity to take
// and the state each quote line is to get. The order window sets the customer, calls
// ImportacionOfertas and reads the chosen lines (Elegidas) and EsOfertaParcial.

#include "core/dialogs/SeleccionLineasDocumento.h"
#include "sales/orders/SeleccionOfertas.h"

#include <QString>
#include <QVector>

#include <memory>

class QLineEdit;
class TMDAlmacen;
class TXOQDatabase;

class TfPEDIIOFE : public TfSeleccionLineasDocumento
{
    Q_OBJECT
public:
    explicit TfPEDIIOFE(QWidget* Owner = nullptr, TMDAlmacen* Almacen = nullptr, TXOQDatabase* Database = nullptr);
    ~TfPEDIIOFE() override;

    static QString Titulo() { return QStringLiteral("Seleccionar las Ofertas a Incorporar"); }

    enum TColumnaLinea { colMarca, colArticulo, colDescripcion, colCantidad, colEstado, colEntrega, colAceptada };

    // The customer whose quotes are shown; 0 at showing takes the first customer.
    int CodigoClienteOfertas = 0;
    // After ImportacionOfertas: the chosen lines in key order (quote, line), none when cancelled.
    QVector<TLineaSeleccionOferta> Elegidas;
    // After ImportacionOfertas: whether the choice is other than one whole quote as quoted.
    bool EsOfertaParcial = false;
    // How many times the quotes were read (completely) since the window was made.
    int Cargas() const { return m_cargas; }

    QLineEdit* EditCodigoCliente = nullptr;
    QLineEdit* EditNombreCliente = nullptr;

    TSeleccionOfertas& Seleccion() { return m_seleccion; }

    // Shows the window modally and leaves the choice in Elegidas and EsOfertaParcial.
    void ImportacionOfertas();
    // The customer shown changed: its quotes again, every choice dropped. The first
    // notification after showing (the customer table opening) is ignored.
    void DSClienteDataChange();
    // Leaving the customer field: the typed customer, or a warning when there is none.
    bool EditCodigoClienteExit();
    // Double click or F2 on the customer field: the customer search, then its quotes.
    void EditCodigoClienteDblClick();
    // The quote of the quote grid's current row (0 without one).
    int OfertaActual() const { return DocumentoActual(); }

protected:
    void showEvent(QShowEvent* Evento) override;
    bool eventFilter(QObject* Objeto, QEvent* Evento) override;

    QList<TFilaSeleccion> FilasDocumentos() const override;
    QList<TFilaSeleccion> FilasLineas(int Documento) const override;
    void MarcarDocumento(int Documento) override;
    void MarcarLinea(int Indice) override;
    // A changed quantity recomputes the state the line is to get.
    void CambiarCantidad(int Indice, double Cantidad) override;
    bool CambiarEstado(int Indice, const QString& Estado) override;

private:
    void CrearControles();
    bool PosicionarCliente(int Codigo);

    TMDAlmacen* m_almacen = nullptr;
    TXOQDatabase* m_db = nullptr;
    TSeleccionOfertas m_seleccion;
    int m_clienteActual = -1;
    bool m_esPrimeraVez = false;
    bool m_cargando = false;
    int m_cargas = 0;
};
