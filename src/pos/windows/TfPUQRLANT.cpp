/*
 * Lays out the advances card as a report with one detail band per record. The title is set before
 * Construir is called, and the columns come from a small table.
 */
#include "pos/windows/TfPUQRLANT.h"

#include "platform/report/Informe.h"

TfPUQRLANT::TfPUQRLANT(TSqlConnection& Conexion, const TEntradaTarjeta& Entrada)
    : TTarjetaCobrosBase(TTipoTarjeta::Anticipo, Conexion, Entrada)
{
    m_informe->Titulo = QStringLiteral("Anticipos");
    Construir();
}

void TfPUQRLANT::ConstruirBandas()
{
    CabeceraYEspaciador(16.7, 15.9);
    TBandaInforme& detalle = m_informe->AgregarBanda(TTipoBanda::Detalle, 13.5);
    // Each column must end before the next begins: the first runs from 14.8 to 44.8 and the second
    // starts at 46.6. An empty format leaves the field without one.
    const struct
    {
        double x, ancho;
        const char* campo;
        const char* formato;
        TAlineacion alineacion;
    } campos[] = {{14.8, 30, "Anticipo", "", TAlineacion::Izquierda},
                  {46.6, 20, "NumeroFactura", "#", TAlineacion::Izquierda},
                  {68.8, 30, "Fecha", "", TAlineacion::Izquierda},
                  {104.2, 27.3, "Importe", "#,###.##", TAlineacion::Derecha},
                  {132.8, 12, "AbreviaturaMoneda", "", TAlineacion::Izquierda},
                  {145.5, 25, "Contador", "#", TAlineacion::Izquierda}};
    for (const auto& d : campos) {
        auto& c = detalle.Agregar<TCampoInforme>(d.x, 4.8, d.ancho, 5, QString::fromLatin1(d.campo));
        c.Fuente.Tamano = 10;
        c.Formato = QString::fromLatin1(d.formato);
        c.Alineacion = d.alineacion;
    }
}
