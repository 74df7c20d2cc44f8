#include "edi/messages/ListadosMensajesEDI.h"

#include "core/data/routines/RutinasComunes.h"
#include "platform/base/SaltoLinea.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlListas.h"
#include "sales/orders/FilasDocumentoVenta.h"
#include "stock/ReglasPendientes.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <optional>
#include <stdexcept>

namespace
{
const QString kAtrasadoListado = QStringLiteral("3 - Atrasado");
const QString kUrgenteListado = QStringLiteral("4 - Entrega Urgente");

QString TextoListado(const QVariantMap& Fila, const QString& Campo)
{
    return TextoDocumentoVenta(Fila, Campo).trimmed();
}

// Codes compared as the key columns compare them: case-folded, without the padding.
QString ClaveListado(const QString& Codigo)
{
    return Codigo.trimmed().toCaseFolded();
}

QDateTime FechaListado(const QVariantMap& Fila, const QString& Campo)
{
    return CampoDocumentoVenta(Fila, Campo).toDateTime();
}

// The number as the listing writes it in a text column (decimal comma).
QString TextoCantidadListado(double Cantidad)
{
    return QString::number(Cantidad, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
}

// The columns that only the first row of a group shows.
const QStringList& ColumnasAgrupadas()
{
    static const QStringList k{QStringLiteral("CodigoDireccionEnvio"), QStringLiteral("SuPedido"),
                               QStringLiteral("CodigoArticulo"),       QStringLiteral("CodigoAlternativo"),
                               QStringLiteral("Descripcion"),          QStringLiteral("UltimoAlbaran"),
                               QStringLiteral("FechaUltimoAlbaran"),   QStringLiteral("CantidadUltimoAlbaran")};
    return k;
}

// Tells, row after row of one message, whether a row starts a group of the same code and address.
class TGruposListado
{
public:
    bool Inicia(const QString& Codigo, const QString& Direccion)
    {
        const bool inicia = m_primera || ClaveListado(Codigo) != m_codigo || ClaveListado(Direccion) != m_direccion;
        m_primera = false;
        m_codigo = ClaveListado(Codigo);
        m_direccion = ClaveListado(Direccion);
        return inicia;
    }

private:
    bool m_primera = true;
    QString m_codigo, m_direccion;
};

// A lines-table row of a message line: the grouped columns on a group's first row, then what
// every row shows.
QVariantMap FilaLineaListado(const QString& NumeroMensaje, int Linea, const QVariantMap& Mensaje, bool IniciaGrupo)
{
    QVariantMap f{{QStringLiteral("NumeroMensaje"), NumeroMensaje}, {QStringLiteral("Linea"), Linea}};
    if (IniciaGrupo) {
        for (const QString& c : ColumnasAgrupadas())
            f.insert(c, c == QLatin1String("Descripcion") ? CampoDocumentoVenta(Mensaje, QStringLiteral("DescripcionArticulo"))
                                                           : CampoDocumentoVenta(Mensaje, c));
    }
    for (const char* c : {"Cantidad", "FechaEntrega", "TipoEntrega", "SituacionPrograma"})
        f.insert(QLatin1String(c), CampoDocumentoVenta(Mensaje, QLatin1String(c)));
    return f;
}
// What groups the pending lines a message line looks at: its customer, article and (for the
// comparison) address, compared as the key columns compare them.
QString ClavePendiente(int Cliente, const QString& Articulo, const QString& Direccion = {})
{
    return QString::number(Cliente) + QChar(0x1f) + ClaveListado(Articulo) + QChar(0x1f) + ClaveListado(Direccion);
}
} // namespace

// A pending order line of a customer as the comparison and the backlog read it.
struct TListadosMensajesEDI::TPendiente {
    int NumeroRegistro = 0, Linea = 0, Cliente = 0;
    QString Articulo, Direccion, SuPedido, Descripcion;
    QString ClaveArticulo; // the article as the key compares it, folded once
    QDateTime FechaEntrega, FechaEntregaJIT;
    double Pendiente = 0;
    // The day it is due: the customer's date when it has one, else the shipping date.
    QDateTime Dia() const { return FechaEntregaJIT.isValid() ? FechaEntregaJIT : FechaEntrega; }
};

void TListadosMensajesEDI::RangoEntrega(const QDate& FechaMensaje, QDate& Desde, QDate& Hasta)
{
    Desde = FechaMensaje.addDays(-7);
    const QDate mes = FechaMensaje.addMonths(3);
    Hasta = QDate(mes.year(), mes.month(), mes.daysInMonth());
}

void TListadosMensajesEDI::Informar(const QString& Articulo) const
{
    if (Estado)
        Estado(QStringLiteral("Creando informe... ") + Articulo);
}

bool TListadosMensajesEDI::Cabeceras(const QString& Desde, const QString& Hasta, QList<TMensajeListadoEDI>& Mensajes)
{
    const QString separador = TextoValor(ValorDocumentoVenta(m_c, QStringLiteral("SELECT MAX(CaracterSeparadorCRLF) FROM PARAGENE")));
    const QList<QVariantMap> filas = TodasFilasDocumentoVenta(
        m_c,
        QStringLiteral("SELECT D.NumeroMensaje, D.FechaMensaje, D.CodigoCliente, C.Codigo AS Cliente, C.Nombre,"
                       " C.RazonSocial, C.Direccion, C.CodigoPostal, C.Poblacion, C.Provincia, C.Pais, C.CIF"
                       " FROM DELINS D LEFT JOIN CLIENTE C ON C.Codigo = D.CodigoCliente"
                       " WHERE D.NumeroMensaje >= ? AND D.NumeroMensaje <= ? ORDER BY D.NumeroMensaje"),
        {Desde, Hasta});
    for (const QVariantMap& f : filas) {
        TMensajeListadoEDI m;
        m.Cabecera = {{QStringLiteral("NumeroMensaje"), TextoListado(f, "NumeroMensaje")},
                      {QStringLiteral("NumeroCopias"), 1},
                      {QStringLiteral("FechaMensaje"), CampoDocumentoVenta(f, "FechaMensaje")},
                      {QStringLiteral("CodigoCliente"), CampoDocumentoVenta(f, "CodigoCliente")}};
        const bool cliente = !CampoDocumentoVenta(f, "Cliente").isNull();
        for (const char* c : {"Nombre", "RazonSocial", "Direccion", "CodigoPostal", "Poblacion", "Provincia", "Pais", "CIF"})
            m.Cabecera.insert(QLatin1String(c), cliente ? QVariant(TextoListado(f, QLatin1String(c))) : QVariant());
        const auto t = [&](const char* c) { return m.Cabecera.value(QLatin1String(c)).toString(); };
        m.Cabecera.insert(QStringLiteral("Membrete"),
                          MembreteLineas({t("Nombre"), t("RazonSocial"), t("Direccion"),
                                          t("CodigoPostal") + QLatin1Char(' ') + t("Poblacion"),
                                          t("Provincia") + QLatin1Char(' ') + t("Pais")},
                                         separador));
        Mensajes << m;
    }
    return true;
}

// Every line of the messages of the range, by message, in line order, with its article's
// description.
bool TListadosMensajesEDI::LineasMensajes(const QString& Desde, const QString& Hasta,
                                          TLineasPorMensaje& Lineas)
{
    const QList<QVariantMap> filas = TodasFilasDocumentoVenta(
        m_c,
        QStringLiteral("SELECT L.NumeroMensaje, L.Linea, L.CodigoDireccionEnvio, L.SuPedido, L.CodigoAlternativo,"
                       " L.CodigoArticulo, A.Descripcion AS DescripcionArticulo, L.Cantidad, L.Precio, L.Dto1, L.Dto2,"
                       " L.Dto3, L.FechaEntrega, L.UltimoAlbaran, L.FechaUltimoAlbaran, L.CantidadUltimoAlbaran,"
                       " L.TipoEntrega, L.SituacionPrograma FROM LDELINS L LEFT JOIN ARTICULO A ON A.Codigo = L.CodigoArticulo"
                       " WHERE L.NumeroMensaje >= ? AND L.NumeroMensaje <= ? ORDER BY L.NumeroMensaje, L.Linea"),
        {Desde, Hasta});
    for (const QVariantMap& f : filas)
        Lineas[ClaveListado(TextoListado(f, "NumeroMensaje"))] << f;
    return true;
}

// The pending order lines of the customers (of those articles; of any when none is given), in
// the order of their article, day and line, with what is still to ship of each.
bool TListadosMensajesEDI::Pendientes(const QList<int>& Clientes, const QStringList& Articulos,
                                      QList<TPendiente>& Filas)
{
    if (Clientes.isEmpty())
        return true;
    const QList<QVariantList> trozosArticulos = Articulos.isEmpty() ? QList<QVariantList>{QVariantList()}
                                                                     : TrozosLista(Articulos);
    for (const QVariantList& clientes : TrozosLista(Clientes)) {
        const TListaLigada listaClientes = ListaLigada(m_c, clientes, QStringLiteral("integer"));
        for (const QVariantList& articulos : trozosArticulos) {
            QString sql = QStringLiteral("SELECT L.NumeroRegistro, L.Linea, L.CodigoArticulo, L.FechaEntrega,"
                                         " L.FechaEntregaJIT, P.CodigoCliente, P.CodigoDireccionEnvio, P.SuPedido,"
                                         " AR.Descripcion, %1 AS Pendiente FROM LPEDIDO L"
                                         " JOIN PEDIDO P ON L.NumeroRegistro = P.NumeroRegistro"
                                         " LEFT JOIN ARTICULO AR ON AR.Codigo = L.CodigoArticulo"
                                         " WHERE L.Estado = ? AND P.CodigoCliente")
                              .arg(SqlColumnaPteEnviar(TablaSinPrefijo)) +
                          listaClientes.Condicion;
            QVariantList valores = QVariantList{QStringLiteral("Pendiente")} + listaClientes.Valores;
            if (!articulos.isEmpty()) {
                const TListaLigada listaArticulos = ListaLigada(m_c, articulos, QStringLiteral("citext"));
                sql += QStringLiteral(" AND L.CodigoArticulo") + listaArticulos.Condicion;
                valores += listaArticulos.Valores;
            }
            // Read from the result as it comes: these are all the customers' pending lines.
            const TSqlResult r = m_c.Execute(sql, valores);
            if (!r.ok)
                throw std::runtime_error(r.error.toStdString());
            const auto texto = [](const QVariant& v) { return v.toString().trimmed(); };
            Filas.reserve(Filas.size() + r.rows.size());
            for (const auto& f : r.rows) {
                TPendiente p;
                p.NumeroRegistro = f[0].toInt();
                p.Linea = f[1].toInt();
                p.Articulo = texto(f[2]);
                p.ClaveArticulo = ClaveListado(p.Articulo);
                p.FechaEntrega = f[3].toDateTime();
                p.FechaEntregaJIT = f[4].toDateTime();
                p.Cliente = f[5].toInt();
                p.Direccion = texto(f[6]);
                p.SuPedido = texto(f[7]);
                p.Descripcion = texto(f[8]);
                p.Pendiente = f[9].toDouble();
                Filas << p;
            }
        }
    }
    std::stable_sort(Filas.begin(), Filas.end(), [](const TPendiente& a, const TPendiente& b) {
        if (a.ClaveArticulo != b.ClaveArticulo)
            return a.ClaveArticulo < b.ClaveArticulo;
        // A line without the customer's date comes first, as the empty date sorts.
        const QDateTime da = a.FechaEntregaJIT, db = b.FechaEntregaJIT;
        if (da.isValid() != db.isValid())
            return !da.isValid();
        if (da != db)
            return da < db;
        return std::pair(a.NumeroRegistro, a.Linea) < std::pair(b.NumeroRegistro, b.Linea);
    });
    return true;
}

// The messages of the range and their lines, then Trabajo over them; a failed statement leaves
// no message and its reason in Error().
bool TListadosMensajesEDI::Reunir(const QString& Desde, const QString& Hasta, QList<TMensajeListadoEDI>& Mensajes,
                                  const std::function<void(const TLineasPorMensaje&)>& Trabajo)
{
    m_error.clear();
    Mensajes.clear();
    try {
        TLineasPorMensaje lineas;
        Cabeceras(Desde, Hasta, Mensajes);
        LineasMensajes(Desde, Hasta, lineas);
        Trabajo(lineas);
        return true;
    } catch (const std::exception& e) {
        m_error = QString::fromStdString(e.what());
        Mensajes.clear();
        return false;
    }
}

// The customers (every message's, or only those of lines Incluir takes) and the articles of the
// lines Incluir takes, each once.
void TListadosMensajesEDI::ClientesYArticulos(const QList<TMensajeListadoEDI>& Mensajes, const TLineasPorMensaje& Lineas,
                                              bool TodosLosClientes, const std::function<bool(const QVariantMap&)>& Incluir,
                                              QList<int>& Clientes, QStringList& Articulos)
{
    for (const TMensajeListadoEDI& m : Mensajes) {
        const int cliente = m.Cabecera.value("CodigoCliente").toInt();
        bool alguna = false;
        for (const QVariantMap& l : Lineas.value(ClaveListado(m.Cabecera.value("NumeroMensaje").toString()))) {
            if (!Incluir(l))
                continue;
            alguna = true;
            if (!Articulos.contains(TextoListado(l, "CodigoArticulo")))
                Articulos << TextoListado(l, "CodigoArticulo");
        }
        if ((alguna || TodosLosClientes) && !Clientes.contains(cliente))
            Clientes << cliente;
    }
}

bool TListadosMensajesEDI::Documento(const QString& Desde, const QString& Hasta, bool SoloAtrasos,
                                     QList<TMensajeListadoEDI>& Mensajes)
{
    return Reunir(Desde, Hasta, Mensajes, [&](const TLineasPorMensaje& lineas) {
        // The backlog of the late lines' articles, for their customers, in one read.
        QList<int> clientes;
        QStringList articulos;
        ClientesYArticulos(Mensajes, lineas, false,
                           [](const QVariantMap& l) { return TextoListado(l, "TipoEntrega") == kAtrasadoListado; },
                           clientes, articulos);
        QList<TPendiente> pendientes;
        if (!articulos.isEmpty())
            Pendientes(clientes, articulos, pendientes);
        // Each line looks only at its customer's lines of its article.
        QHash<QString, QList<const TPendiente*>> porArticulo;
        for (const TPendiente& p : std::as_const(pendientes))
            porArticulo[ClavePendiente(p.Cliente, p.Articulo)] << &p;
        for (TMensajeListadoEDI& m : Mensajes) {
            const QString numero = m.Cabecera.value("NumeroMensaje").toString();
            const int cliente = m.Cabecera.value("CodigoCliente").toInt();
            const QDateTime fechaMensaje = m.Cabecera.value("FechaMensaje").toDateTime();
            TGruposListado grupos;
            for (const QVariantMap& l : lineas.value(ClaveListado(numero))) {
                const QString tipo = TextoListado(l, "TipoEntrega");
                if (SoloAtrasos && tipo != kAtrasadoListado && tipo != kUrgenteListado)
                    continue;
                Informar(TextoListado(l, "CodigoArticulo"));
                QVariantMap f = FilaLineaListado(numero, int(m.Lineas.size()) + 1, l,
                                          grupos.Inicia(TextoListado(l, "CodigoAlternativo"), TextoListado(l, "CodigoDireccionEnvio")));
                for (const char* c : {"Precio", "Dto1", "Dto2", "Dto3"})
                    f.insert(QLatin1String(c), CampoDocumentoVenta(l, QLatin1String(c)));
                if (tipo == kAtrasadoListado) {
                    // What the customer still awaits of the article, due by the message's date.
                    double atraso = 0;
                    for (const TPendiente* p : porArticulo.value(ClavePendiente(cliente, TextoListado(l, "CodigoArticulo"))))
                        if (p->FechaEntrega.isValid() && p->FechaEntrega <= fechaMensaje)
                            atraso += p->Pendiente;
                    f.insert(QStringLiteral("CantidadAtraso"), atraso);
                    f.insert(QStringLiteral("SituacionPrograma"), TextoCantidadListado(atraso));
                }
                m.Lineas << f;
            }
        }
    });
}

bool TListadosMensajesEDI::Comparativo(const QString& Desde, const QString& Hasta, const QDate& DesdeEntrega,
                                       const QDate& HastaEntrega, bool ArticulosQueNoVienen,
                                       QList<TMensajeListadoEDI>& Mensajes)
{
    return Reunir(Desde, Hasta, Mensajes, [&](const TLineasPorMensaje& lineas) {
        QList<int> clientes;
        QStringList articulos;
        ClientesYArticulos(Mensajes, lineas, true, [](const QVariantMap&) { return true; }, clientes, articulos);
        // Every pending line of the customers when the articles outside the messages are asked
        // for; else those of the messages' articles.
        QList<TPendiente> pendientes;
        if (ArticulosQueNoVienen || !articulos.isEmpty())
            Pendientes(clientes, ArticulosQueNoVienen ? QStringList() : articulos, pendientes);
        // Each line looks only at its customer's lines of its article and address.
        QHash<QString, QList<const TPendiente*>> porDireccion;
        QHash<int, QList<const TPendiente*>> porCliente;
        for (const TPendiente& p : std::as_const(pendientes)) {
            porDireccion[ClavePendiente(p.Cliente, p.Articulo, p.Direccion)] << &p;
            porCliente[p.Cliente] << &p;
        }
        const QDateTime desde(DesdeEntrega, QTime(0, 0)), hasta(HastaEntrega, QTime(0, 0));
        const QDateTime inicio(QDate(1900, 1, 1), QTime(0, 0));
        for (TMensajeListadoEDI& m : Mensajes) {
            const QString numero = m.Cabecera.value("NumeroMensaje").toString();
            const int cliente = m.Cabecera.value("CodigoCliente").toInt();
            const QList<QVariantMap> delMensaje = lineas.value(ClaveListado(numero));
            TGruposListado grupos;
            QString alternativoAnterior;
            QDateTime entregaAnterior;
            bool primera = true;
            for (const QVariantMap& l : delMensaje) {
                const QDateTime entrega = FechaListado(l, "FechaEntrega");
                if (!entrega.isValid() || entrega < desde || entrega > hasta)
                    continue;
                const QString articulo = TextoListado(l, "CodigoArticulo"), direccion = TextoListado(l, "CodigoDireccionEnvio");
                const QString alternativo = TextoListado(l, "CodigoAlternativo");
                Informar(articulo);
                // Order lines due after the previous line of the code (from 1900 for its first)
                // and before this one; those due on its day are what it already has in orders.
                const QDateTime inferior = primera || ClaveListado(alternativo) != ClaveListado(alternativoAnterior) ? inicio : entregaAnterior;
                double delDia = 0;
                // The line's group starts with its first row, an order line's or its own.
                bool inicia = grupos.Inicia(alternativo, direccion);
                // What every order line's row of this line holds but its number, quantity and day.
                const auto enPedido = [&](bool Grupo) {
                    QVariantMap f = FilaLineaListado(numero, 0, l, Grupo);
                    f.insert(QStringLiteral("Cantidad"), 0.0);
                    f.insert(QStringLiteral("TipoEntrega"), QString());
                    f.insert(QStringLiteral("SituacionPrograma"), QStringLiteral("En Pedido"));
                    return f;
                };
                std::optional<QVariantMap> siguientes;
                for (const TPendiente* p : porDireccion.value(ClavePendiente(cliente, articulo, direccion))) {
                    if (!p->FechaEntregaJIT.isValid())
                        continue;
                    if (p->FechaEntregaJIT == entrega) {
                        delDia += p->Pendiente;
                    } else if (p->FechaEntregaJIT > inferior && p->FechaEntregaJIT < entrega) {
                        if (!inicia && !siguientes)
                            siguientes = enPedido(false);
                        QVariantMap f = inicia ? enPedido(true) : *siguientes;
                        inicia = false;
                        f.insert(QStringLiteral("Linea"), int(m.Lineas.size()) + 1);
                        f.insert(QStringLiteral("CantidadPedido"), p->Pendiente);
                        f.insert(QStringLiteral("FechaEntrega"), p->Dia());
                        m.Lineas << f;
                    }
                }
                QVariantMap f = FilaLineaListado(numero, int(m.Lineas.size()) + 1, l, inicia);
                f.insert(QStringLiteral("CantidadPedido"), delDia);
                m.Lineas << f;
                alternativoAnterior = alternativo;
                entregaAnterior = entrega;
                primera = false;
            }
            if (ArticulosQueNoVienen)
                PedidosSinMensaje(numero, delMensaje, porCliente.value(cliente), m);
        }
    });
}

// After a message's lines: the customer's pending order lines of the articles it has no line of,
// by article, day and line; article, address and order on the first row of each article and address.
void TListadosMensajesEDI::PedidosSinMensaje(const QString& NumeroMensaje,
                                             const QList<QVariantMap>& LineasMensaje,
                                             const QList<const TPendiente*>& Pendientes, TMensajeListadoEDI& Mensaje)
{
    QSet<QString> enMensaje;
    for (const QVariantMap& l : LineasMensaje)
        enMensaje.insert(ClaveListado(TextoListado(l, "CodigoArticulo")));
    QString articuloAnterior, direccionAnterior;
    bool primera = true;
    for (const TPendiente* p : Pendientes) {
        if (enMensaje.contains(ClaveListado(p->Articulo)))
            continue;
        Informar(p->Articulo);
        QVariantMap f{{QStringLiteral("NumeroMensaje"), NumeroMensaje}, {QStringLiteral("Linea"), int(Mensaje.Lineas.size()) + 1}};
        if (primera || ClaveListado(p->Articulo) != articuloAnterior || ClaveListado(p->Direccion) != direccionAnterior) {
            f.insert(QStringLiteral("CodigoDireccionEnvio"), p->Direccion);
            f.insert(QStringLiteral("SuPedido"), p->SuPedido);
            f.insert(QStringLiteral("CodigoArticulo"), p->Articulo);
            f.insert(QStringLiteral("CodigoAlternativo"), QString());
            f.insert(QStringLiteral("Descripcion"), p->Descripcion);
            f.insert(QStringLiteral("UltimoAlbaran"), 0);
            f.insert(QStringLiteral("FechaUltimoAlbaran"), QVariant());
            f.insert(QStringLiteral("CantidadUltimoAlbaran"), 0.0);
        }
        f.insert(QStringLiteral("Cantidad"), 0.0);
        f.insert(QStringLiteral("CantidadPedido"), p->Pendiente);
        f.insert(QStringLiteral("FechaEntrega"), p->Dia());
        f.insert(QStringLiteral("TipoEntrega"), QString());
        f.insert(QStringLiteral("SituacionPrograma"), QStringLiteral("Pedido sin mensaje"));
        Mensaje.Lineas << f;
        articuloAnterior = ClaveListado(p->Articulo);
        direccionAnterior = ClaveListado(p->Direccion);
        primera = false;
    }
}
