// The print data read a window of invoices at a time: a statement per kind of row for the
// whole window (customers, lines, notes, orders, articles, dates, bills) instead of a few per
// invoice, each answer handed to the invoice it belongs to. What a window could not read is
// read by the invoice itself, as before.
#include "sales/invoices/DatosImpresionFactura.h"
#include "sales/invoices/DatosImpresionFacturaInterno.h"

#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlListas.h"
#include "platform/db/SqlTypedRows.h"
#include "sales/engine/ObjetosServidorVentas.h"
#include "sales/engine/TMDFacturacion.h"
#include "stock/TMDAlmacen.h"

#include <QMap>
#include <QSet>

#include <algorithm>

using namespace datosfactura;

namespace
{
// A key as the engine compares it, to tell a row that answers a key spelt otherwise.
QString ClaveComparada(const QVariant& v)
{
    return v.toString().trimmed().toLower();
}

// The bills of one table and year, read for the invoices that print them.
struct TGrupoEfectos {
    QString Tabla;
    int Ejercicio = 0;
    bool EnPagos = false;
    QVariantList Numeros;
};
} // namespace

void TDatosImpresionFactura::LeerFilas(const QString& Tabla, const QString& Columna, const QVariantList& Claves,
                                       const QString& TipoPostgres)
{
    // The keys not cached yet, once each.
    QHash<QString, TFila>& cache = FilasMaestro(Tabla, Columna);
    QVariantList pendientes;
    QSet<QString> vistas;
    for (const QVariant& k : Claves) {
        if (k.isNull())
            continue;
        const QString clave = k.toString();
        if (cache.contains(clave) || vistas.contains(clave))
            continue;
        vistas.insert(clave);
        pendientes << k;
    }
    for (const QVariantList& trozo : TrozosLista(pendientes)) {
        const TListaLigada lista = ListaLigada(m_empresa, trozo, TipoPostgres);
        // The rows come streamed, each made a map as it comes, with its key.
        QList<TFila> filas;
        QVariantList claves;
        TFilasTipadas fila;
        int columna = -1;
        bool sinClave = false;
        const bool leidas = ForEachTranslatedRow(
            m_empresa,
            QStringLiteral("SELECT ") + ColumnasMaestro(Tabla) + QStringLiteral(" FROM ") + Tabla + QStringLiteral(" WHERE ") +
                Columna + lista.Condicion,
            lista.Valores, [&](const TSqlTypedRow& f) {
                if (filas.isEmpty()) {
                    for (int i = 0; i < f.ColumnCount() && columna < 0; ++i)
                        if (f.Column(i).name.compare(Columna, Qt::CaseInsensitive) == 0)
                            columna = i;
                    sinClave = columna < 0;
                    if (sinClave)
                        return false;
                }
                filas << fila(f);
                claves << f.Value(columna);
                return true;
            });
        // A read that fails, or whose rows lack their key, leaves each key to be read on its own.
        if (!leidas || sinClave)
            continue;
        QHash<QString, int> exactas;
        QSet<QString> comparadas;
        for (int i = 0; i < filas.size(); ++i) {
            exactas.insert(claves[i].toString(), i);
            comparadas.insert(ClaveComparada(claves[i]));
        }
        for (const QVariant& k : trozo) {
            const auto exacta = exactas.constFind(k.toString());
            if (exacta != exactas.constEnd())
                cache.insert(k.toString(), filas[*exacta]);
            else if (!comparadas.contains(ClaveComparada(k)))
                cache.insert(k.toString(), TFila()); // no such row
            // A row that answers the key spelt otherwise (case, spaces) is left to the key's
            // own look-up, which the engine answers by its own comparison.
        }
    }
}

void TDatosImpresionFactura::LeerVentana(TContexto& c, const QList<TFila>& Facturas)
{
    m_lineasVentana.clear();
    m_fechasOperacion.clear();
    m_ejercicios.clear();
    m_efectos.clear();
    QVariantList clientes;
    for (const TFila& f : Facturas)
        clientes << f.value(QStringLiteral("CodigoCliente"));
    LeerFilas(QStringLiteral("CLIENTE"), QStringLiteral("Codigo"), clientes, QStringLiteral("integer"));

    // The invoices the run prints, by their customers' instruction.
    QList<TFila> impresas;
    QVariantList numeros;
    for (const TFila& f : Facturas)
        if (EmisionAceptada(c.Ajustes.Emisiones,
                            Instruccion(Entero(f, "CodigoCliente"), QStringLiteral("TipoEmisionFactura")))) {
            impresas << f;
            numeros << Entero(f, "NumeroFactura");
        }
    if (impresas.isEmpty())
        return;

    // Their delivery-note lines, with the notes, orders and articles the lines name.
    TSqlConnection& conexion = c.Memo ? m_empresa : *c.ConexionLineas;
    const QString tabla = c.Memo ? QStringLiteral("LALBARAN") : c.TablaLineas;
    const QString columna = c.Memo ? QStringLiteral("NumeroFacturaProvisional") : QStringLiteral("NumeroFactura");
    QVariantList albaranes, pedidos, articulos;
    for (const QVariantList& trozo : TrozosLista(numeros)) {
        const TListaLigada lista = ListaLigada(conexion, trozo, QStringLiteral("integer"));
        QList<int> facturas;
        std::vector<TLineaNota> lineas;
        if (!LineasNota(conexion,
                        QStringLiteral("SELECT ") + ColumnasLineasNota(conexion, tabla, columna) +
                            QStringLiteral(" FROM ") + tabla + QStringLiteral(" WHERE ") + columna + lista.Condicion,
                        lista.Valores, lineas, columna, &facturas))
            continue; // each invoice then reads its own
        for (const QVariant& n : trozo)
            m_lineasVentana.insert(n.toInt(), {});
        for (size_t i = 0; i < lineas.size(); ++i) {
            TLineaNota& l = lineas[i];
            // A note's lines come together, mostly of one order: a key the line before gave
            // is not listed again (each list is read once a key anyway).
            if (albaranes.isEmpty() || albaranes.constLast() != l.NumeroAlbaran)
                albaranes << l.NumeroAlbaran;
            if (pedidos.isEmpty() || pedidos.constLast() != l.NumeroRegistro)
                pedidos << l.NumeroRegistro;
            if (!l.CodigoArticulo.isEmpty())
                articulos << l.CodigoArticulo;
            m_lineasVentana[facturas[i]].push_back(std::move(l));
        }
    }
    LeerFilas(QStringLiteral("ALBARAN"), QStringLiteral("NumeroAlbaran"), albaranes, QStringLiteral("integer"));
    LeerFilas(QStringLiteral("PEDIDO"), QStringLiteral("NumeroRegistro"), pedidos, QStringLiteral("integer"));
    // Compared as the codes' own citext: without regard to case, as the IN list compares them.
    LeerFilas(QStringLiteral("ARTICULO"), QStringLiteral("Codigo"), articulos, QStringLiteral("citext"));
    LeerEspecificacionesVentana();
    LeerFechasVentana(c, impresas);
    LeerEfectosVentana(c, impresas);
}

QDateTime TDatosImpresionFactura::UltimaNotaVentana(int NumeroFactura)
{
    // Dates compared as the server compares them, by their written date and time.
    const auto posterior = [](const QDateTime& a, const QDateTime& b) {
        return a.date() != b.date() ? a.date() > b.date() : a.time() > b.time();
    };
    QDateTime ultima;
    const auto lineas = m_lineasVentana.constFind(NumeroFactura);
    if (lineas == m_lineasVentana.constEnd())
        return ultima;
    QVariant albaran; // a note's lines come together: each note is looked up once
    for (const TLineaNota& l : *lineas) {
        if (albaran.isValid() && l.NumeroAlbaran == albaran)
            continue;
        albaran = l.NumeroAlbaran;
        const QVariant fecha = Fila(QStringLiteral("ALBARAN"), QStringLiteral("NumeroAlbaran"), l.NumeroAlbaran)
                                   .value(QStringLiteral("Fecha"));
        if (fecha.isNull())
            continue; // a line without its note, or a note without a date, as the join leaves them
        const QDateTime f = FechaHora(fecha);
        if (!ultima.isValid() || posterior(f, ultima))
            ultima = f;
    }
    return ultima;
}

void TDatosImpresionFactura::LeerFechasVentana(TContexto& c, const QList<TFila>& Facturas)
{
    // The fiscal year and the date of the last operation of the window's invoices in one
    // statement (the invoices of a table on the general database are asked one by one, as the
    // rules read the company's). The last operation follows the server's rule
    // (fnTelvan_FechaUltimaOperacion) without running it for each invoice: the end of a whole
    // month's billing period, else the latest date of the invoice's delivery notes, else (works
    // edition) the invoice's own date.
    if (c.FacturaEnGeneral)
        return;
    const bool obras = TMDFacturacion::EsEdicionObras();
    const bool operacion = obras || c.Ajustes.Opciones.TablaLAlbaran.isEmpty();
    // When the window read the company's lines of its invoices, their notes' latest dates are
    // taken from those lines and notes instead of a grouped join that reads them again.
    const bool lineasLeidas = !c.Memo && c.ConexionLineas == &m_empresa && c.TablaLineas == QLatin1String("LALBARAN");
    QVariantList numeros;
    for (const TFila& f : Facturas)
        numeros << Entero(f, "NumeroFactura");
    for (const QVariantList& trozo : TrozosLista(numeros)) {
        const bool conNotas = lineasLeidas && std::all_of(trozo.cbegin(), trozo.cend(), [this](const QVariant& n) {
                                  return m_lineasVentana.contains(n.toInt());
                              });
        const TListaLigada lista = ListaLigada(*c.ConexionFactura, trozo, QStringLiteral("integer"));
        const QString notas = QStringLiteral(" LEFT JOIN (SELECT L.NumeroFactura, MAX(A.Fecha) AS Ultima FROM LALBARAN L"
                                             " JOIN ALBARAN A ON L.NumeroAlbaran = A.NumeroAlbaran"
                                             " WHERE L.NumeroFactura") +
                              lista.Condicion +
                              QStringLiteral(" GROUP BY L.NumeroFactura) N ON N.NumeroFactura = F.NumeroFactura");
        const bool join = operacion && !conNotas;
        const TSqlResult r = c.ConexionFactura->Execute(
            QStringLiteral("SELECT F.NumeroFactura, dbo.fnTelvan_GetEjercicio(F.Fecha)") +
                (operacion ? QStringLiteral(", P.NumeroFactura, P.FechaInicioPeriodo, P.FechaFinalPeriodo, P.Fecha") +
                                 (join ? QStringLiteral(", N.Ultima") : QString()) + QStringLiteral(" FROM ") +
                                 c.TablaFactura +
                                 QStringLiteral(" F LEFT JOIN FACTURA P ON P.NumeroFactura = F.NumeroFactura") +
                                 (join ? notas : QString())
                           : QStringLiteral(" FROM ") + c.TablaFactura + QStringLiteral(" F")) +
                QStringLiteral(" WHERE F.NumeroFactura") + lista.Condicion,
            join ? lista.Valores + lista.Valores : lista.Valores);
        if (!r.ok)
            continue; // each invoice then asks for its own
        for (const auto& fila : r.rows) {
            const int numero = fila.value(0).toInt();
            m_ejercicios.insert(numero, fila.value(1).toInt());
            if (!operacion)
                continue;
            const bool periodo = !fila.value(2).isNull();
            const QDateTime inicio = FechaHora(fila.value(3)), fin = FechaHora(fila.value(4));
            QDateTime fecha = periodo ? FinPeriodoMensual(inicio, fin) : QDateTime();
            if (!fecha.isValid())
                fecha = FechaUltimaOperacionDe(periodo, inicio, fin, FechaHora(fila.value(5)),
                                               join ? FechaHora(fila.value(6)) : UltimaNotaVentana(numero), obras);
            if (!fecha.isValid()) {
                // An invoice without operations takes one same date: asked for once.
                if (!m_fechaMinima.isValid())
                    m_fechaMinima = m_facturacion.FechaUltimaOperacion(numero, {});
                fecha = m_fechaMinima;
            }
            m_fechasOperacion.insert(numero, fecha);
        }
    }
}

bool TDatosImpresionFactura::TablaEfectos(TContexto&, const TFila& Factura, QString& Tabla, bool& EnPagos)
{
    // A negative invoice's bills are payments unless the company manages negative bills.
    EnPagos = false;
    if (Numero(Factura, "TotalFactura") < 0) {
        if (!m_gestionNegativosLeida) {
            bool leido = true;
            m_gestionNegativos = m_facturacion.GestionEfectosNegativos(leido);
            if (!leido) {
                m_error = QStringLiteral("¡No se ha podido leer la gestión de efectos negativos!");
                return false;
            }
            m_gestionNegativosLeida = true;
        }
        EnPagos = m_gestionNegativos != QLatin1String("SI");
    }
    Tabla = TMDFacturacion::PrefijoEmpresaContable(Entero(Factura, "EmpresaContable")) +
            (EnPagos ? QStringLiteral("PAGO") : QStringLiteral("COBRO"));
    return true;
}

void TDatosImpresionFactura::LeerEfectosVentana(TContexto& c, const QList<TFila>& Facturas)
{
    // The invoices whose bills print, grouped by the table and year they are read from.
    if (c.Ajustes.Opciones.Provisional)
        return;
    QMap<QString, TGrupoEfectos> grupos;
    const QString error = m_error;
    for (const TFila& f : Facturas) {
        const int numero = Entero(f, "NumeroFactura");
        const TFila fpago = Fila(QStringLiteral("FPAGO"), QStringLiteral("Codigo"), f.value(QStringLiteral("CodigoFPago")));
        const auto ejercicio = m_ejercicios.constFind(numero);
        if (fpago.isEmpty() || ejercicio == m_ejercicios.constEnd() ||
            (Texto(fpago, "VencimientosFactura") != QLatin1String("SI") &&
             Texto(fpago, "DomiciliacionFactura") != QLatin1String("I")))
            continue;
        TGrupoEfectos g;
        if (!TablaEfectos(c, f, g.Tabla, g.EnPagos))
            continue; // the invoice tells the failure itself
        g.Ejercicio = *ejercicio;
        const QString clave = g.Tabla + QLatin1Char('|') + QString::number(g.Ejercicio) + QLatin1Char('|') +
                              QString::number(int(g.EnPagos));
        auto grupo = grupos.find(clave);
        if (grupo == grupos.end())
            grupo = grupos.insert(clave, g);
        grupo->Numeros << numero;
    }
    m_error = error;
    for (const TGrupoEfectos& g : grupos)
        for (const QVariantList& trozo : TrozosLista(g.Numeros)) {
            const TListaLigada lista = ListaLigada(m_empresa, trozo, QStringLiteral("integer"));
            const TSqlResult r = m_empresa.Execute(
                QStringLiteral("SELECT * FROM ") + g.Tabla + QStringLiteral(" WHERE Ejercicio = ? AND NumeroEfecto") +
                    lista.Condicion + QStringLiteral(" AND ") +
                    (g.EnPagos ? QStringLiteral("NumeroOrden >= 100") : QStringLiteral("NumeroOrden < 100")) +
                    QStringLiteral(" ORDER BY NumeroEfecto, NumeroOrden"),
                QVariantList{g.Ejercicio} + lista.Valores);
            for (const QVariant& n : trozo)
                m_efectos.insert(n.toInt(), {r.ok, r.error, {}});
            const TFilasResultado fila(r);
            for (int i = 0; r.ok && i < r.rows.size(); ++i) {
                const TFila e = fila(i);
                m_efectos[Entero(e, "NumeroEfecto")].Filas << e;
            }
        }
}

void TDatosImpresionFactura::LeerEspecificacionesVentana()
{
    if (!m_almacen)
        return;
    // The customer-article pairs of the window's lines that have an article, each once.
    QList<QPair<int, QString>> pares;
    QSet<QPair<int, QString>> vistos;
    // A note's lines come together and often name one article after another: a line of the
    // note and article of the line before names the same pair, and is passed over.
    const TLineaNota* anterior = nullptr;
    for (const std::vector<TLineaNota>& lineas : std::as_const(m_lineasVentana))
        for (const TLineaNota& l : lineas) {
            const QString& articulo = l.CodigoArticulo;
            if (articulo.isEmpty())
                continue;
            const bool repetido =
                anterior && anterior->CodigoArticulo == articulo && anterior->NumeroAlbaran == l.NumeroAlbaran;
            anterior = &l;
            if (repetido)
                continue;
            const TFila albaran = Fila(QStringLiteral("ALBARAN"), QStringLiteral("NumeroAlbaran"), l.NumeroAlbaran);
            const QPair<int, QString> par{Entero(albaran, "CodigoCliente"), articulo};
            if (!m_especificaciones.contains(par) && !vistos.contains(par)) {
                vistos.insert(par);
                pares << par;
            }
        }
    const QHash<QPair<int, QString>, QVariant> leidas = m_almacen->MirarEspecificacionesCliente(pares, kCamposEspecificacion);
    for (auto it = leidas.constBegin(); it != leidas.constEnd(); ++it)
        m_especificaciones.insert(it.key(), it.value().toList());
}
