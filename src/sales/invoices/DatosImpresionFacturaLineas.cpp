#include "sales/invoices/DatosImpresionFactura.h"
#include "platform/base/SaltoLinea.h"
#include "sales/invoices/DatosImpresionFacturaInterno.h"

#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlConnection.h"
#include "stock/TMDAlmacen.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

using namespace datosfactura;

namespace datosfactura
{
QString FechaCorta(const QVariant& v)
{
    const QDateTime f = FechaHora(v);
    return f.isValid() ? f.date().toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QString CantidadTexto(double x)
{
    return QLocale().toString(x, 'g', 15);
}

QString Membrete(const QVariantMap& f, const QString& SeparadorCRLF)
{
    QString m = Texto(f, "Nombre") + kCRLF + Texto(f, "RazonSocial") + kCRLF + Texto(f, "Direccion") + kCRLF +
                Texto(f, "CodigoPostal") + QLatin1Char(' ') + Texto(f, "Poblacion") + kCRLF + Texto(f, "Provincia") +
                QLatin1Char(' ') + Texto(f, "Pais");
    if (!SeparadorCRLF.isEmpty())
        m.replace(SeparadorCRLF, kCRLF);
    // Empty fields leave no empty line, however many follow each other.
    const QString doble = kCRLF + kCRLF;
    while (m.contains(doble))
        m.replace(doble, kCRLF);
    if (m.startsWith(kCRLF))
        m.remove(0, kCRLF.size());
    return m;
}

QStringList PartesIdentificadorTicketBAI(const QString& Id)
{
    QStringList partes;
    for (int i = 0; i < 5; ++i)
        partes << ExtraerElemento(i, Id, QStringLiteral("-"));
    return partes;
}

QString TextoSCRAP(const QString& Empresa, double Importe)
{
    // "#,##0.00##": thousands always grouped, two to four decimals.
    QString cifra = QString::number(std::abs(Importe), 'f', 4);
    while (cifra.size() > cifra.indexOf(QLatin1Char('.')) + 3 && cifra.endsWith(QLatin1Char('0')))
        cifra.chop(1);
    const QLocale local;
    QString entera = cifra.section(QLatin1Char('.'), 0, 0);
    for (int i = entera.size() - 3; i > 0; i -= 3)
        entera.insert(i, local.groupSeparator());
    cifra = (Importe < 0 ? QStringLiteral("-") : QString()) + entera + local.decimalPoint() +
            cifra.section(QLatin1Char('.'), 1);
    return QStringLiteral("Aportación a ") + Empresa + QStringLiteral(" según RD 1055/2022 de: ") + cifra +
           QStringLiteral(" €");
}

double ImporteReglaA(bool EnMonedaOriginal, double Escala, double Cambio, double Importe,
                     const std::function<double(double, double)>& AlCambio)
{
    const double escalado = Importe * Escala;
    return EnMonedaOriginal ? escalado : AlCambio(Cambio, escalado);
}
} // namespace datosfactura

void TDatosImpresionFactura::LeerLineas(TContexto& c)
{
    c.Lineas.clear();
    QList<TFila> leidas;
    const auto ventana = m_lineasVentana.constFind(c.Numero);
    if (ventana != m_lineasVentana.constEnd()) {
        leidas = *ventana;
    } else {
        const TSqlResult r =
            c.Memo ? m_empresa.Execute(QStringLiteral("SELECT * FROM LALBARAN WHERE NumeroFacturaProvisional = ?"), {c.Numero})
                   : c.ConexionLineas->Execute(QStringLiteral("SELECT * FROM ") + c.TablaLineas +
                                                   QStringLiteral(" WHERE NumeroFactura = ?"),
                                               {c.Numero});
        for (int i = 0; r.ok && i < r.rows.size(); ++i)
            leidas << FilaResultado(r, i);
    }
    for (TFila& l : leidas) {
        const TFila albaran = Fila(QStringLiteral("ALBARAN"), QStringLiteral("NumeroAlbaran"), l.value(QStringLiteral("NumeroAlbaran")));
        if (albaran.isEmpty())
            continue; // a line prints with its delivery note only
        l[QStringLiteral("FechaNota")] = FechaHora(albaran.value(QStringLiteral("Fecha")));
        c.Lineas << l;
    }
    const bool porFecha = c.Ajustes.OrdenarAlbaranesPorFecha;
    std::stable_sort(c.Lineas.begin(), c.Lineas.end(), [porFecha](const TFila& a, const TFila& b) {
        if (porFecha) {
            const QDateTime fa = a.value(QStringLiteral("FechaNota")).toDateTime();
            const QDateTime fb = b.value(QStringLiteral("FechaNota")).toDateTime();
            if (fa != fb)
                return fa < fb;
        }
        const int na = Entero(a, "NumeroAlbaran"), nb = Entero(b, "NumeroAlbaran");
        if (na != nb)
            return na < nb;
        return Entero(a, "Linea") < Entero(b, "Linea");
    });
}

void TDatosImpresionFactura::GenerarLineas(TContexto& c)
{
    if (c.Ajustes.AgruparAlbaranEnLinea) {
        GenerarLineasAgrupadasPorAlbaran(c);
        return;
    }
    GenerarLineasAlbaranes(c);
    GenerarLineasObras(c);
}

QString TDatosImpresionFactura::ComponerDescripcion(const TFila& l)
{
    QString cfg = ParametroFacturacion(QStringLiteral("CfgDescripcionFactura"));
    if (cfg.isEmpty())
        cfg = QStringLiteral("Descripcion+DescripcionAmpliada");
    const QStringList elementos = cfg.split(QLatin1Char('+'));
    QString d;
    for (const QString& e : elementos) {
        if (e == QLatin1String("Descripcion")) {
            d += Texto(l, "Descripcion") + kCRLF;
        } else if (e == QLatin1String("DescripcionAmpliada")) {
            QString ampliada = Texto(l, "DescripcionAmpliada");
            if (ampliada.isEmpty() && !elementos.contains(QStringLiteral("Descripcion")))
                ampliada = Texto(l, "Descripcion");
            // An empty extended text still ends its element: the description keeps one line
            // break after it, which prints as the empty line that parts it from the next line.
            d += ampliada + kCRLF;
        }
    }
    if (d.endsWith(kCRLF))
        d.chop(kCRLF.size());
    return d;
}

double TDatosImpresionFactura::ImporteLinea(const TContexto& c, double Importe) const
{
    return ImporteReglaA(c.Ajustes.EnMonedaOriginal, c.Cien ? 1.0 : c.Porcentaje / 100.0, c.Cambio, Importe,
                         [this](double cambio, double x) { return AlCambio(cambio, x); });
}

void TDatosImpresionFactura::PrecioEImporte(const TContexto& c, const TFila& l, TFila& fila) const
{
    double precio = Numero(l, "Precio");
    if (!c.Ajustes.EnMonedaOriginal)
        precio *= c.Cambio == 0 ? 1.0 : c.Cambio; // the price is not rounded
    if (!c.Cien)
        precio = precio * c.Porcentaje / 100.0;
    const double importe = ImporteLinea(c, Numero(l, "Importe"));
    fila[QStringLiteral("Precio")] = precio;
    fila[QStringLiteral("Importe")] = importe;
    const double cantidad = fila.value(QStringLiteral("Cantidad")).toDouble();
    if (cantidad != 0)
        fila[QStringLiteral("PrecioNeto")] = importe / cantidad;
}

QString TDatosImpresionFactura::ClaveEspecificacion(int CodigoCliente, const QString& CodigoArticulo)
{
    return QString::number(CodigoCliente) + QLatin1Char('|') + CodigoArticulo;
}

QVariantList TDatosImpresionFactura::EspecificacionCliente(int CodigoCliente, const QString& CodigoArticulo)
{
    const QString clave = ClaveEspecificacion(CodigoCliente, CodigoArticulo);
    const auto it = m_especificaciones.constFind(clave);
    if (it != m_especificaciones.constEnd())
        return *it;
    // A pair the window's reading did not answer (its article spelt otherwise than its row).
    const QVariantList e =
        m_almacen->MirarEspecificacionCliente(CodigoCliente, CodigoArticulo, kCamposEspecificacion).toList();
    m_especificaciones.insert(clave, e);
    return e;
}

QString TDatosImpresionFactura::TextoLote(const TFila& l)
{
    const TFila articulo = Fila(QStringLiteral("ARTICULO"), QStringLiteral("Codigo"), Texto(l, "CodigoArticulo"));
    if (EsSI(Texto(articulo, "ControlNumerosSerie")))
        return Texto(l, "NumeroLote");
    return Texto(l, "NumeroLote") + QStringLiteral(": ") + CantidadTexto(Numero(l, "Cantidad")) + kCRLF;
}

bool TDatosImpresionFactura::FusionarEcotasa(TContexto& c, const TFila& l)
{
    const QString articulo = Texto(l, "CodigoArticulo");
    for (TFilaLinea& s : c.Salida) {
        if (s.Fila.value(QStringLiteral("CodigoArticulo")).toString() != articulo)
            continue;
        TFila& f = s.Fila;
        f[QStringLiteral("Cantidad")] = f.value(QStringLiteral("Cantidad")).toDouble() + Numero(l, "Cantidad");
        f[QStringLiteral("Cantidad2")] = f.value(QStringLiteral("Cantidad2")).toDouble() + Numero(l, "Cantidad2");
        f[QStringLiteral("Importe")] = f.value(QStringLiteral("Importe")).toDouble() + ImporteLinea(c, Numero(l, "Importe"));
        return true;
    }
    return false;
}

bool TDatosImpresionFactura::FusionarLote(TContexto& c, const TFila& l, const QString& Clave)
{
    const double precio = Numero(l, "Precio");
    for (TFilaLinea& s : c.Salida) {
        if (s.ClaveLote != Clave || precio < s.PrecioOrigen - 0.00001 || precio > s.PrecioOrigen + 0.00001)
            continue;
        TFila& f = s.Fila;
        f[QStringLiteral("Cantidad")] = f.value(QStringLiteral("Cantidad")).toDouble() + Numero(l, "Cantidad");
        f[QStringLiteral("Cantidad2")] = f.value(QStringLiteral("Cantidad2")).toDouble() + Numero(l, "Cantidad2");
        f[QStringLiteral("Importe")] = f.value(QStringLiteral("Importe")).toDouble() + ImporteLinea(c, Numero(l, "Importe"));
        if (!Texto(l, "NumeroLote").isEmpty()) {
            const TFila articulo = Fila(QStringLiteral("ARTICULO"), QStringLiteral("Codigo"), Texto(l, "CodigoArticulo"));
            const QString anterior = f.value(QStringLiteral("NumeroLote")).toString();
            f[QStringLiteral("NumeroLote")] = EsSI(Texto(articulo, "ControlNumerosSerie"))
                                                  ? anterior + QStringLiteral(", ") + Texto(l, "NumeroLote")
                                                  : anterior + TextoLote(l);
        }
        f[QStringLiteral("NumeroBultos")] = f.value(QStringLiteral("NumeroBultos")).toDouble() + Numero(l, "NumeroBultos");
        return true;
    }
    return false;
}

QString TDatosImpresionFactura::ReferenciaPedidoLinea(TContexto& c, const TFila& l)
{
    const TFila albaran = Fila(QStringLiteral("ALBARAN"), QStringLiteral("NumeroAlbaran"), l.value(QStringLiteral("NumeroAlbaran")));
    QString referencia = Texto(albaran, "SuPedido");
    const TFila pedido = Fila(QStringLiteral("PEDIDO"), QStringLiteral("NumeroRegistro"), l.value(QStringLiteral("NumeroRegistro")));
    if (!Texto(pedido, "SuPedido").isEmpty()) {
        referencia = Texto(pedido, "SuPedido");
        if (c.Cfg.contains(QLatin1String("FechaPedido")))
            referencia += QStringLiteral(" del: ") + FechaCorta(pedido.value(QStringLiteral("Fecha")));
    }
    if (Entero(pedido, "NumeroRegistroWeb") > 0)
        referencia += QStringLiteral(" Cesta Web ") + Texto(pedido, "NumeroRegistroWeb");
    return referencia;
}

void TDatosImpresionFactura::InsertarLineaSeparadora(TContexto& c, int& Linea)
{
    c.Salida.push_back({{{QStringLiteral("NumeroFactura"), c.Numero}, {QStringLiteral("Linea"), Linea}, {QStringLiteral("LineaMemo"), 0}}, {}, 0});
    ++Linea;
}

void TDatosImpresionFactura::InsertarLineaPedido(TContexto& c, int Indice, int& Linea)
{
    const TFila& l = c.Lineas[Indice];
    if (ReferenciaPedidoLinea(c, l).isEmpty())
        return;
    const TFila albaran = Fila(QStringLiteral("ALBARAN"), QStringLiteral("NumeroAlbaran"), l.value(QStringLiteral("NumeroAlbaran")));
    const TFila pedido = Fila(QStringLiteral("PEDIDO"), QStringLiteral("NumeroRegistro"), l.value(QStringLiteral("NumeroRegistro")));
    QString texto, fragmento;
    for (const QString& e : c.Cfg.split(QLatin1Char('+'))) {
        if (e == QLatin1String("SuPedido")) {
            if (!Texto(albaran, "SuPedido").isEmpty())
                fragmento = QStringLiteral(" Su Pedido: ") + Texto(albaran, "SuPedido");
            if (!Texto(pedido, "SuPedido").isEmpty())
                fragmento = QStringLiteral(" Su Pedido: ") + Texto(pedido, "SuPedido");
            texto += fragmento;
        } else if (e == QLatin1String("FechaPedido") && !fragmento.isEmpty() && !pedido.isEmpty()) {
            texto += QStringLiteral(" del ") + FechaCorta(pedido.value(QStringLiteral("Fecha")));
        } else if (e == QLatin1String("NumeroRegistroWeb") && Entero(pedido, "NumeroRegistroWeb") > 0) {
            texto += QStringLiteral(" Cesta Web ") + Texto(pedido, "NumeroRegistroWeb");
        }
    }
    while (texto.startsWith(QLatin1Char(' ')))
        texto.remove(0, 1);
    c.Salida.push_back({{{QStringLiteral("NumeroFactura"), c.Numero}, {QStringLiteral("Linea"), Linea},
                         {QStringLiteral("LineaMemo"), 0}, {QStringLiteral("Descripcion"), Traducir(texto, c.Cliente)}},
                        {}, 0});
    ++Linea;
}

void TDatosImpresionFactura::InsertarLineaAlbaran(TContexto& c, int Indice, int& Linea)
{
    const TFila& l = c.Lineas[Indice];
    const int numero = Entero(l, "NumeroAlbaran");
    const TFila albaran = Fila(QStringLiteral("ALBARAN"), QStringLiteral("NumeroAlbaran"), numero);
    if (albaran.isEmpty())
        return;
    TFila fila{{QStringLiteral("NumeroFactura"), c.Numero}, {QStringLiteral("Linea"), Linea}, {QStringLiteral("LineaMemo"), 0}};
    QString texto;
    if (c.Ajustes.AgruparAlbaranEnLinea) {
        texto = QStringLiteral("Albarán ") + QString::number(numero) + QStringLiteral(" del ") +
                FechaCorta(albaran.value(QStringLiteral("Fecha")));
        double suma = 0;
        for (int i = Indice; i < c.Lineas.size() && Entero(c.Lineas[i], "NumeroAlbaran") == numero; ++i)
            suma += Numero(c.Lineas[i], "Importe");
        const int decimales = ModuloDatos ? ModuloDatos->DecimalesMoneda(Entero(albaran, "CodigoMoneda")) : 2;
        double importe = Redondear(decimales, suma);
        if (!c.Cien)
            importe = importe * c.Porcentaje / 100.0;
        fila[QStringLiteral("Importe")] = importe;
    } else {
        for (const QString& e : c.Cfg.split(QLatin1Char('+'))) {
            if (e == QLatin1String("NumeroAlbaran"))
                texto += QStringLiteral("Albarán ") + QString::number(numero);
            else if (e == QLatin1String("FechaAlbaran"))
                texto += QStringLiteral(" del ") + FechaCorta(albaran.value(QStringLiteral("Fecha")));
        }
    }
    while (texto.startsWith(QLatin1Char(' ')))
        texto.remove(0, 1);
    fila[QStringLiteral("Descripcion")] = Traducir(texto, Entero(albaran, "CodigoCliente"));
    c.Salida.push_back({fila, {}, 0});
    ++Linea;
}

void TDatosImpresionFactura::GenerarLineasAgrupadasPorAlbaran(TContexto& c)
{
    int linea = 1;
    for (int i = 0; i < c.Lineas.size(); ++i)
        if (i == 0 || Entero(c.Lineas[i], "NumeroAlbaran") != Entero(c.Lineas[i - 1], "NumeroAlbaran"))
            InsertarLineaAlbaran(c, i, linea);
    c.SiguienteLinea = linea;
}

void TDatosImpresionFactura::GenerarLineasAlbaranes(TContexto& c)
{
    int linea = 1, lineaEco = kPrimeraLineaEcotasa;
    int albaranAnterior = 0;
    QString pedidoAnterior = QStringLiteral("PrimerPedido");
    bool primera = true;
    const bool cabeceras = c.Cfg != QLatin1String("NO") && c.Ajustes.TipoDocumento != QLatin1String("Ticket");
    const bool separadores = !c.Cfg.contains(QLatin1String("SinLineaSeparadora"));
    for (int i = 0; i < c.Lineas.size(); ++i) {
        const TFila& l = c.Lineas[i];
        const int numeroAlbaran = Entero(l, "NumeroAlbaran");
        const TFila albaran = Fila(QStringLiteral("ALBARAN"), QStringLiteral("NumeroAlbaran"), numeroAlbaran);
        const QString articulo = Texto(l, "CodigoArticulo");
        if (c.Ecotasa && Entero(l, "Linea") >= kPrimeraLineaEcotasa && FusionarEcotasa(c, l))
            continue;
        QString claveLote;
        if (c.Ajustes.AgruparArticulosConDistintoLote && !articulo.isEmpty()) {
            QString r = Texto(albaran, "SuPedido");
            const TFila pedido = Fila(QStringLiteral("PEDIDO"), QStringLiteral("NumeroRegistro"), l.value(QStringLiteral("NumeroRegistro")));
            if (!Texto(pedido, "SuPedido").isEmpty())
                r = Texto(pedido, "SuPedido");
            claveLote = QStringList{QString::number(numeroAlbaran), r, articulo, Texto(l, "Descripcion"), Texto(l, "Version")}
                            .join(QChar(0x1f));
            if (FusionarLote(c, l, claveLote))
                continue;
        }
        const QString referencia = ReferenciaPedidoLinea(c, l);
        if (cabeceras) {
            if (c.Cfg.contains(QLatin1String("Albaran")) && numeroAlbaran != albaranAnterior) {
                pedidoAnterior = QStringLiteral("PrimerPedido");
                if (separadores && !primera)
                    InsertarLineaSeparadora(c, linea);
                InsertarLineaAlbaran(c, i, linea);
            }
            if (c.Cfg.contains(QLatin1String("Pedido")) && referencia != pedidoAnterior) {
                if (separadores && numeroAlbaran == albaranAnterior)
                    InsertarLineaSeparadora(c, linea);
                InsertarLineaPedido(c, i, linea);
            }
        }
        const bool eco = Entero(l, "Linea") >= kPrimeraLineaEcotasa;
        TFila f{{QStringLiteral("NumeroFactura"), c.Numero},
                {QStringLiteral("Linea"), eco ? lineaEco : linea},
                {QStringLiteral("LineaMemo"), 0},
                {QStringLiteral("CodigoArticulo"), articulo},
                {QStringLiteral("Descripcion"), ComponerDescripcion(l)},
                {QStringLiteral("DescripcionAmpliada"), l.value(QStringLiteral("DescripcionAmpliada"))},
                {QStringLiteral("DescripcionOriginal"), Texto(l, "Descripcion").left(40)},
                {QStringLiteral("Version"), l.value(QStringLiteral("Version"))}};
        f[QStringLiteral("NumeroLote")] = c.Ajustes.AgruparArticulosConDistintoLote && !Texto(l, "NumeroLote").isEmpty()
                                              ? QVariant(TextoLote(l))
                                              : l.value(QStringLiteral("NumeroLote"));
        const TFila art = articulo.isEmpty() ? TFila() : Fila(QStringLiteral("ARTICULO"), QStringLiteral("Codigo"), articulo);
        QString alternativo;
        if (!art.isEmpty()) {
            if (m_almacen) {
                const QVariantList e = EspecificacionCliente(Entero(albaran, "CodigoCliente"), articulo);
                const auto v = [&e](int i) { return i < e.size() ? e[i].toString() : QString(); };
                f[QStringLiteral("NumeroPlano")] = v(0);
                alternativo = v(1);
                f[QStringLiteral("CodigoEAN")] = v(2);
                f[QStringLiteral("VersionAlternativa")] = v(3);
            }
            if (!Texto(art, "CodigoMercancia").isEmpty())
                c.Mercancias << Texto(art, "CodigoMercancia");
            if (alternativo.isEmpty())
                alternativo = Texto(art, "CodigoAlternativo");
            f[QStringLiteral("CodigoAlternativo")] = alternativo;
            f[QStringLiteral("CodigoAlternativo2")] = alternativo.isEmpty() ? articulo : alternativo;
        }
        if (f.value(QStringLiteral("VersionAlternativa")).toString().isEmpty())
            f[QStringLiteral("VersionAlternativa")] = l.value(QStringLiteral("Version"));
        for (const char* n : {"Cantidad", "Cantidad2", "Dto1", "Dto2", "Dto3"})
            f[QLatin1String(n)] = Numero(l, n);
        PrecioEImporte(c, l, f);
        f[QStringLiteral("NumeroAlbaran")] = numeroAlbaran;
        f[QStringLiteral("LineaAlbaran")] = l.value(QStringLiteral("Linea"));
        f[QStringLiteral("FechaAlbaran")] = l.value(QStringLiteral("FechaNota"));
        if (!articulo.isEmpty()) {
            f[QStringLiteral("SuPedido")] = Texto(albaran, "SuPedido");
            const TFila pedido = Fila(QStringLiteral("PEDIDO"), QStringLiteral("NumeroRegistro"), l.value(QStringLiteral("NumeroRegistro")));
            if (!pedido.isEmpty()) {
                f[QStringLiteral("SuPedido")] = Texto(pedido, "SuPedido");
                f[QStringLiteral("NumeroRegistroWeb")] = pedido.value(QStringLiteral("NumeroRegistroWeb"));
            }
        }
        for (const char* n : {"NumeroRegistro", "LineaRegistro", "NumeroMovimiento", "NumeroBultos"})
            f[QLatin1String(n)] = l.value(QLatin1String(n));
        f[QStringLiteral("CodigoCliente")] = c.Cliente;
        const double iva = 1 + Numero(l, "PorcentajeIVA") / 100.0;
        f[QStringLiteral("PrecioConIVA")] = f.value(QStringLiteral("Precio")).toDouble() * iva;
        f[QStringLiteral("ImporteConIVA")] = f.value(QStringLiteral("Importe")).toDouble() * iva;
        c.Salida.push_back({f, claveLote, Numero(l, "Precio")});
        if (eco)
            ++lineaEco;
        else
            ++linea;
        albaranAnterior = numeroAlbaran;
        pedidoAnterior = referencia;
        if (c.DetallarRuta)
            ComponentesRuta(c, l, linea);
        primera = false;
    }
    c.SiguienteLinea = linea;
}

void TDatosImpresionFactura::ComponentesRuta(TContexto& c, const TFila& l, int& Linea)
{
    const QString ampliada = Texto(l, "DescripcionAmpliada");
    const QString articulo = Texto(l, "CodigoArticulo");
    TSqlResult r;
    if (ampliada.contains(QLatin1String("OT:"))) {
        // The work order written by the production area: "OT:<number>/..." before the first ",".
        const QString orden = ampliada.section(QLatin1Char(','), 0, 0).mid(3).section(QLatin1Char('/'), 0, 0).trimmed();
        bool ok = false;
        const qlonglong numero = orden.toLongLong(&ok);
        if (!ok)
            return;
        r = m_empresa.Execute(QStringLiteral("SELECT CodigoArticulo, Cantidad FROM UDADCOM WHERE NumeroOrden = ?"), {numero});
    } else {
        const TSqlResult oferta = m_empresa.Execute(
            QStringLiteral("SELECT O.NumeroOferta, O.Linea FROM LALBARAN A"
                           " JOIN LPEDIDO P ON A.NumeroRegistro = P.NumeroRegistro AND A.LineaRegistro = P.Linea"
                           " JOIN LOFERTA O ON P.NumeroOferta = O.NumeroOferta AND P.LineaOferta = O.Linea"
                           " WHERE A.NumeroAlbaran = ? AND A.Linea = ?"),
            {l.value(QStringLiteral("NumeroAlbaran")), l.value(QStringLiteral("Linea"))});
        if (oferta.ok && !oferta.rows.isEmpty()) {
            const QString documento = oferta.rows[0][0].toString() + QLatin1Char('/') + oferta.rows[0][1].toString();
            r = m_empresa.Execute(
                QStringLiteral("SELECT C.CodigoComponente, C.Cantidad FROM RUTAAUX R"
                               " JOIN COMPOAUX C ON R.NumeroDocumento = C.NumeroDocumento AND R.CodigoArticulo = C.CodigoArticulo"
                               " AND (R.CodigoRuta = C.CodigoRuta OR (R.CodigoRuta IS NULL AND C.CodigoRuta IS NULL))"
                               " WHERE R.NumeroDocumento = ? AND R.Version = ?"),
                {documento, Texto(l, "Version")});
        }
        if ((!r.ok || r.rows.isEmpty()) && m_almacen) {
            const QString ruta = m_almacen->VersionARuta(articulo, Texto(l, "Version"));
            r = m_empresa.Execute(
                QStringLiteral("SELECT CodigoComponente, Cantidad FROM COMPONEN WHERE CodigoArticulo = ? AND CodigoRuta = ?"),
                {articulo, ruta});
        }
    }
    for (int i = 0; r.ok && i < r.rows.size(); ++i) {
        const QString componente = r.rows[i][0].toString();
        TFila f{{QStringLiteral("NumeroFactura"), c.Numero}, {QStringLiteral("NumeroAlbaran"), l.value(QStringLiteral("NumeroAlbaran"))},
                {QStringLiteral("Linea"), Linea}, {QStringLiteral("LineaMemo"), 0},
                {QStringLiteral("CodigoArticulo"), componente}, {QStringLiteral("Cantidad"), r.rows[i][1].toDouble()}};
        const TFila art = Fila(QStringLiteral("ARTICULO"), QStringLiteral("Codigo"), componente);
        if (!art.isEmpty())
            f[QStringLiteral("Descripcion")] = art.value(QStringLiteral("Descripcion"));
        c.Salida.push_back({f, {}, 0});
        ++Linea;
    }
}

void TDatosImpresionFactura::GenerarLineasObras(TContexto& c)
{
    // After the delivery-note lines, so that the two kinds never share a key.
    int linea = c.SiguienteLinea;
    for (const TFila& o : c.Obras) {
        TFila f{{QStringLiteral("NumeroFactura"), c.Numero}, {QStringLiteral("Linea"), linea}, {QStringLiteral("LineaMemo"), 0}};
        for (const char* n : {"CodigoObra", "CodigoCapitulo", "CodigoPartida", "LineaPartida", "DescripcionAmpliada", "Unidad"})
            f[QLatin1String(n)] = o.value(QLatin1String(n));
        f[QStringLiteral("Descripcion")] = ComponerDescripcion(o);
        f[QStringLiteral("DescripcionOriginal")] = Texto(o, "Descripcion").left(40);
        f[QStringLiteral("Cantidad")] = Numero(o, "Cantidad");
        f[QStringLiteral("Dto1")] = Numero(o, "Dto1");
        PrecioEImporte(c, o, f);
        f[QStringLiteral("CodigoCliente")] = c.Cliente;
        c.Salida.push_back({f, {}, 0});
        ++linea;
    }
}
