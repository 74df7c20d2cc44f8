#pragma once
// The availability of an article's components for a quantity to make: one row per place of
// the structure (the article itself first) with the quantity needed, the stock, what is
// pending to send, to receive and to make, what is reserved for manufacturing, the quantity
// available by the company's composition and the shortfall. The figures of all the
// structure's articles are read together, not article by article: the stock, then each kind of
// pending quantity with its documents in one statement over all the articles.
#include <QString>
#include <QVector>

class TMDAlmacen;

struct TFilaDisponibilidad
{
    int NumeroLinea = 0;
    QString CodigoArticulo, CodigoRuta, DescripcionArticulo;
    double Cantidad = 0, StockExistencias = 0, CantidadPendienteEnviar = 0, CantidadPendienteRecibir = 0,
           ReservadoFabricacion = 0, PendienteFabricar = 0, CantidadDisponible = 0, CantidadNecesaria = 0;
    // The documents behind the pending and reserved quantities (the stock area's list texts).
    QString DocPendienteEnviar, DocPendienteRecibir, DocReservadoFabricacion, DocPendienteFabricar;
};

struct TResultadoDisponibilidad
{
    QVector<TFilaDisponibilidad> Filas;
    // Statements run for the figures, lists and descriptions (for the bound on reads per run).
    int Sentencias = 0;
};

// The available quantity by the composition text: stock is the base; "Pte.Fabricar" and
// "Pte.Recibir" add and "Pte.Enviar" and "Res.Fabricar" subtract wherever they stand, the words
// found as written (signs and order are not read); an empty text is stock less reserved.
double DisponibleSegunComposicion(const QString& Composicion, const TFilaDisponibilidad& Fila);

// Cantidad: the quantity typed; a text that is no number keeps the quantities per unit.
// Extendido: every component with a structure of its own is exploded, not only assemblies.
TResultadoDisponibilidad CalcularDisponibilidad(TMDAlmacen& Almacen, const QString& CodigoArticulo,
                                                const QString& CodigoRuta, const QString& Cantidad, bool Extendido);
