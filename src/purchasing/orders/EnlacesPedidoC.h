#pragma once
// What a purchase order's lines touch in areas this one does not own: quality's inspection
// reports, production's default work part of an operation bought outside, the supplier-quote
// line a line was imported from, and accounting's destination tables. Each
// owner installs its answers (EnlacesPedidoC()); until it does, these defaults stand: no
// inspection reports, no work parts, no quote to give back, no accounting destinations.
// Every write joins the caller's transaction on the company connection.

#include <QDateTime>
#include <QString>

#include <memory>

class TEnlacesPedidoC
{
public:
    virtual ~TEnlacesPedidoC() = default;

    // ---- quality ----
    // Quality's parameter GenerarInfInspPedidoC is "SI".
    virtual bool GenerarInformesInspeccion() { return false; }
    // Document: "PP:" + order + "/" + line.
    virtual bool GenerarInformeInspeccion(const QString& Documento, QString& Error)
    {
        Q_UNUSED(Documento);
        Q_UNUSED(Error);
        return true;
    }
    virtual bool EliminarInformeInspeccion(const QString& Documento, QString& Error)
    {
        Q_UNUSED(Documento);
        Q_UNUSED(Error);
        return true;
    }

    // ---- production: the default work part of the operation a line buys, known by the
    // purchase line that made it (never by date, grade and operator, which may name another's) ----
    virtual bool GenerarParteLinea(int Orden, int Secuencia, int Pedido, int Linea, const QDateTime& Fecha,
                                   QString& Error)
    {
        Q_UNUSED(Orden);
        Q_UNUSED(Secuencia);
        Q_UNUSED(Pedido);
        Q_UNUSED(Linea);
        Q_UNUSED(Fecha);
        Q_UNUSED(Error);
        return true;
    }
    virtual bool EliminarParteLinea(int Orden, int Secuencia, int Pedido, int Linea, QString& Error)
    {
        Q_UNUSED(Orden);
        Q_UNUSED(Secuencia);
        Q_UNUSED(Pedido);
        Q_UNUSED(Linea);
        Q_UNUSED(Error);
        return true;
    }

    // ---- supplier quotes: the quote line back to "Ofertada", the quote's state recomputed ----
    virtual bool DevolverLineaOferta(int NumeroOferta, int Linea, QString& Error)
    {
        Q_UNUSED(NumeroOferta);
        Q_UNUSED(Linea);
        Q_UNUSED(Error);
        return true;
    }

    // ---- accounting ----
    // Whether destination 1 or 2 is asked on entries (SolicitarDestinoApunte,
    // SolicitarDestino2Apunte) and the table it names (NombreTablaDestino, NombreTablaDestino2).
    virtual bool SolicitarDestino(int Cual)
    {
        Q_UNUSED(Cual);
        return false;
    }
    virtual QString TablaDestino(int Cual)
    {
        Q_UNUSED(Cual);
        return {};
    }
    // The title of a destination field ("DestinoContable", "DestinoContable2").
    virtual QString TituloCampoDestino(const QString& Campo)
    {
        return Campo == QLatin1String("DestinoContable2") ? QStringLiteral("Destino 2") : QStringLiteral("Destino");
    }
};

// An owner's answers laid over the links in force when it registered: every question it does not
// answer itself goes to the layer below.
class TCapaEnlacesPedidoC : public TEnlacesPedidoC
{
public:
    explicit TCapaEnlacesPedidoC(std::shared_ptr<TEnlacesPedidoC> Anteriores) : m_anteriores(std::move(Anteriores)) {}

    bool GenerarInformesInspeccion() override { return m_anteriores->GenerarInformesInspeccion(); }
    bool GenerarInformeInspeccion(const QString& Documento, QString& Error) override
    {
        return m_anteriores->GenerarInformeInspeccion(Documento, Error);
    }
    bool EliminarInformeInspeccion(const QString& Documento, QString& Error) override
    {
        return m_anteriores->EliminarInformeInspeccion(Documento, Error);
    }
    bool GenerarParteLinea(int Orden, int Secuencia, int Pedido, int Linea, const QDateTime& Fecha,
                           QString& Error) override
    {
        return m_anteriores->GenerarParteLinea(Orden, Secuencia, Pedido, Linea, Fecha, Error);
    }
    bool EliminarParteLinea(int Orden, int Secuencia, int Pedido, int Linea, QString& Error) override
    {
        return m_anteriores->EliminarParteLinea(Orden, Secuencia, Pedido, Linea, Error);
    }
    bool DevolverLineaOferta(int NumeroOferta, int Linea, QString& Error) override
    {
        return m_anteriores->DevolverLineaOferta(NumeroOferta, Linea, Error);
    }
    bool SolicitarDestino(int Cual) override { return m_anteriores->SolicitarDestino(Cual); }
    QString TablaDestino(int Cual) override { return m_anteriores->TablaDestino(Cual); }
    QString TituloCampoDestino(const QString& Campo) override { return m_anteriores->TituloCampoDestino(Campo); }

private:
    std::shared_ptr<TEnlacesPedidoC> m_anteriores;
};

// The links in force; never null.
std::shared_ptr<TEnlacesPedidoC>& EnlacesPedidoC();
