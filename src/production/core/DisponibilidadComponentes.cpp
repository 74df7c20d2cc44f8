/*
 * Works out, for each place in an article's structure, how much is needed, how much is available
 * and how much is missing. CalcularDisponibilidad builds the structure, collects its distinct
 * articles, reads their figures in bulk and then fills one row per place.
 * DisponibleSegunComposicion turns the figures of a row into its available quantity, so they must
 * be set in the row before it is called.
 */
#include "production/core/DisponibilidadComponentes.h"

#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlListas.h"
#include "platform/db/dataset/Field.h"
#include "stock/ArbolEstructura.h"
#include "stock/TMDAlmacen.h"

#include <QHash>
#include <QSet>

double DisponibleSegunComposicion(const QString& Composicion, const TFilaDisponibilidad& f)
{
    if (Composicion.isEmpty())
        return f.StockExistencias - f.ReservadoFabricacion;
    // With stock 100, 30 to receive and 25 reserved, a text holding "Pte.Recibir" and
    // "Res.Fabricar" gives 100 + 30 - 25 = 105, while an empty text gives 75. The result can be
    // negative.
    double d = f.StockExistencias;
    if (Composicion.contains(QLatin1String("Pte.Fabricar")))
        d += f.PendienteFabricar;
    if (Composicion.contains(QLatin1String("Pte.Recibir")))
        d += f.CantidadPendienteRecibir;
    if (Composicion.contains(QLatin1String("Pte.Enviar")))
        d -= f.CantidadPendienteEnviar;
    if (Composicion.contains(QLatin1String("Res.Fabricar")))
        d -= f.ReservadoFabricacion;
    return d;
}

TResultadoDisponibilidad CalcularDisponibilidad(TMDAlmacen& Almacen, const QString& CodigoArticulo,
                                                const QString& CodigoRuta, const QString& Cantidad, bool Extendido)
{
    TResultadoDisponibilidad res;
    TArbolEstructura arbol;
    QStringList datos;
    Almacen.ConstruyeEstructuraComponentes(CodigoArticulo, CodigoRuta, QString(),
                                           Extendido ? QStringLiteral("Extendido") : QStringLiteral("Normal"), false,
                                           arbol, datos);
    double unidades = 0;
    const bool numero = FieldText::TryStrToFloat(Cantidad.trimmed(), unidades);
    QStringList codigos;
    QSet<QString> vistos;
    for (int i = 1; i <= arbol.Count(); ++i) {
        const QString c = arbol.Texto(i).section(QLatin1Char(';'), 0, 0);
        // An article that stands at two places is asked for once but still gets two rows in the
        // loop below.
        if (!vistos.contains(c)) {
            vistos.insert(c);
            codigos << c;
        }
    }
    // The count starts after the structure is built, so the statements of that step are not in
    // Sentencias.
    const qint64 antes = Almacen.Conexion().StatementCount();
    // Only the stock is taken from the articles' figures: the pending quantities come below.
    const QHash<QString, double> stocks = Almacen.StocksArticulos(codigos);
    QHash<QString, QString> descripciones;
    // The pending quantities come with their documents, to receive in the unit of measure.
    const QHash<QString, TPendientesYListas> pendientes = Almacen.PendientesYListasArticulos(codigos);
    for (const QVariantList& trozo : TrozosLista(codigos)) {
        const TSqlResult r = Almacen.Conexion().Execute(
            QStringLiteral("SELECT Codigo, Descripcion FROM ARTICULO WHERE Codigo IN (") +
                MarcadoresLista(int(trozo.size())) + QLatin1Char(')'),
            trozo);
        for (const QVariantList& f : r.rows)
            descripciones.insert(f.value(0).toString(), f.value(1).toString());
    }
    res.Sentencias = int(Almacen.Conexion().StatementCount() - antes);
    const QString composicion = Almacen.Parametros().ComposicionDisponible;
    for (int i = 1; i <= arbol.Count(); ++i) {
        TFilaDisponibilidad f;
        f.NumeroLinea = i;
        f.CodigoArticulo = arbol.Texto(i).section(QLatin1Char(';'), 0, 0);
        f.CodigoRuta = arbol.Texto(i).section(QLatin1Char(';'), 1, 1);
        f.DescripcionArticulo = descripciones.value(f.CodigoArticulo);
        // The tree counts from 1 and datos from 0, hence i - 1. The quantity per unit is the part
        // before the first bar.
        double porUnidad = 1;
        FieldText::TryStrToFloat(datos.value(i - 1).section(QLatin1Char('|'), 0, 0), porUnidad);
        // With 2.5 per unit and 40 typed, the row needs 100; with a text that is no number it
        // shows 2.5.
        f.Cantidad = numero ? porUnidad * unidades : porUnidad;
        f.StockExistencias = stocks.value(f.CodigoArticulo);
        const TPendientesYListas p = pendientes.value(f.CodigoArticulo);
        f.CantidadPendienteEnviar = p.Enviar.Cantidad;
        f.DocPendienteEnviar = p.Enviar.Lista;
        f.CantidadPendienteRecibir = p.Recibir.Cantidad;
        f.DocPendienteRecibir = p.Recibir.Lista;
        f.PendienteFabricar = p.Fabricar.Cantidad;
        f.DocPendienteFabricar = p.Fabricar.Lista;
        f.ReservadoFabricacion = p.Reservado.Cantidad;
        f.DocReservadoFabricacion = p.Reservado.ListaSecuencias; // by order operation
        f.CantidadDisponible = DisponibleSegunComposicion(composicion, f);
        // Needing 10 with 4 available leaves 6 missing, and with -3 available 13. A surplus gives
        // 0, never a negative shortfall.
        f.CantidadNecesaria = std::max(0.0, f.Cantidad - f.CantidadDisponible);
        res.Filas << f;
    }
    return res;
}
