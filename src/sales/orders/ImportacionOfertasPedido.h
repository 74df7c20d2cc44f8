#pragma once
// Chosen lines of customer quotes into a customer order: a new order whose header is copied from
// the quote of the first chosen line, or the order shown. Each chosen line that is not denied
// becomes an order line that remembers its quote line; every chosen quote line takes the state
// chosen for it, and the states of the quotes involved are recomputed through the quotes module.
//
// One transaction holds the header, the order lines, the quote lines' states, the eco-tax
// lines, the carriage and weight, the order's state and the quotes' states: a failure at any
// step leaves nothing written and no order number used. A quote line that is gone, or whose
// order line the line checks refuse, is skipped (its quote line keeps its state) and named in
// the result, so that the user learns of every line not imported.

#include "platform/base/Reloj.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QVector>

#include <functional>
#include <memory>

class TXOQDatabase;
class TMDFacturacion;
class TMDPedidos;
class TLineasPedido;
class TEstadosOfertaPedido;

// A chosen quote line: the quantity to take and the state the quote line is to get.
struct TLineaImportacionOferta
{
    int NumeroOferta = 0;
    int Linea = 0;
    double Cantidad = 0;
    QString Estado;
};

struct TDatosImportacionOfertas
{
    QVector<TLineaImportacionOferta> Lineas; // in the order they are imported
    // Other than one whole quote as quoted: carriage and net weight are computed again.
    bool EsOfertaParcial = false;
    int NumeroRegistro = 0;     // the order shown; 0 makes a new order
    // A new order numbered by series: the series (-1 without series numbering), its payment
    // method (0: the quote's) and VAT mode (empty or "S/Cuenta": the quote's rates stand).
    qint64 CodigoSerie = -1;
    int FormaPagoSerie = 0;
    QString ModalidadIVASerie;
    QDate Hoy = Reloj::Hoy(); // a new order's date
};

struct TResultadoImportacionOfertas
{
    int NumeroRegistro = 0;  // the order the lines went into
    QList<int> Lineas;       // the order lines written, in their order
    QStringList Omitidas;    // one text per quote line skipped, with the reason
    QStringList Avisos;      // the warnings of the header and line checks (each once)
    QString TextoAviso;      // a new order's customer warning text
    QString Error;           // why nothing was written
};

class TImportacionOfertasPedido
{
public:
    // Ofertas: the quotes module's states; none while the program has no quotes module (the
    // quote lines are then told nothing).
    TImportacionOfertasPedido(TXOQDatabase* Database, TMDFacturacion& Facturacion, TMDPedidos& Pedidos,
                              TEstadosOfertaPedido* Ofertas);
    ~TImportacionOfertasPedido();

    // The number source of a new order, asked before anything is written. With series
    // numbering: "Introduzca la Serie por Defecto:" with the first series proposed; the answer
    // (0 when it is no number) must be a series with a number left, else "¡ No existe la Serie !"
    // is shown and false answered. Fills CodigoSerie, FormaPagoSerie and ModalidadIVASerie.
    bool PreguntarSerie(TDatosImportacionOfertas& Datos);

    // The import, all or nothing. False with Resultado.Error when nothing was written.
    bool Importar(const TDatosImportacionOfertas& Datos, TResultadoImportacionOfertas& Resultado);

    // Called with the name of each step that writes ("cabecera", "linea", "ofertas", "ecotasa",
    // "portes", "peso", "estado", "estados"); a test throws from it to prove that a fault at
    // any step leaves nothing.
    std::function<void(const char* Paso)> PuntoControl;

private:
    bool EnTransaccionImportacion(const TDatosImportacionOfertas& Datos, TResultadoImportacionOfertas& Resultado);
    bool CrearCabecera(const TDatosImportacionOfertas& Datos, TResultadoImportacionOfertas& Resultado);
    QVariantMap CabeceraDesdeOferta(const QVariantMap& Oferta, const TDatosImportacionOfertas& Datos,
                                    TResultadoImportacionOfertas& Resultado);
    // The order line of a quote line; false when the line was skipped (named in Omitidas).
    bool ImportarLinea(const QVariantMap& Cabecera, const TLineaImportacionOferta& Elegida,
                       const TDatosImportacionOfertas& Datos, TResultadoImportacionOfertas& Resultado);
    QVariantMap LineaDesdeOferta(const QVariantMap& Cabecera, const QVariantMap& LineaOferta,
                                 const TLineaImportacionOferta& Elegida, const QString& ModalidadIVASerie);
    bool AsignarEstadosOfertas(const QVector<TLineaImportacionOferta>& Hechas, TResultadoImportacionOfertas& Resultado);
    bool FigurasPedido(int NumeroRegistro, bool Recalcular, TResultadoImportacionOfertas& Resultado);
    void Paso(const char* Nombre);

    TXOQDatabase* m_db;
    TMDPedidos& m_pedidos;
    TEstadosOfertaPedido* m_ofertas;
    std::unique_ptr<TLineasPedido> m_lineas;
    class TProgresoDatos* m_progreso = nullptr;
};
