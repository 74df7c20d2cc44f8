// The writers of outgoing EDI messages (order responses and invoices) and their field
// vocabularies, on the template interpreter every writer shares.
#include "edi/messages/TMDOdette.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/routines/MascarasFormato.h"
#include "core/data/routines/RutinasComunes.h"
#include "edi/messages/CamposSalidaEDI.h"
#include "edi/messages/PlantillaSalidaEDI.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlListas.h"
#include "platform/db/dataset/Field.h"
#include "sales/orders/FilasDocumentoVenta.h"
#include "stock/TMDAlmacen.h"

#include <stdexcept>

namespace
{

QString Texto35(const TFilaSalidaEDI& Fila, const QString& Campo)
{
    return TextoSalidaEDI(Fila, Campo).left(35);
}


// The fields of the address rows written as stored (the lists are built once, not per field).
const QStringList kCamposEmpresa = {QStringLiteral("CIF"), QStringLiteral("CodigoPostal"), QStringLiteral("Telefono")};
const QStringList kEmpresaSin35 = {QStringLiteral("Nombre"), QStringLiteral("RazonSocial"), QStringLiteral("Pais")};
const QStringList kCamposFactura = {QStringLiteral("CIF"), QStringLiteral("CodigoPostal")};
const QStringList kCamposEnvio = {QStringLiteral("CodigoPostal"), QStringLiteral("CodigoPais")};

// The line's article, read once a run for all the fields the templates take from it.
const QString kArticuloSalida = QStringLiteral("SELECT * FROM ARTICULO WHERE Codigo = ?");

QString RazonSocialONombre(const TFilaSalidaEDI& Fila)
{
    const QString r = TextoSalidaEDI(Fila, QStringLiteral("RazonSocial"));
    return r.isEmpty() ? TextoSalidaEDI(Fila, QStringLiteral("Nombre")) : r;
}

// A number through its picture, with the decimal point the messages use.
QString NumeroPunto(double Valor, const QString& Plantilla)
{
    return FieldText::FormatFloat(Plantilla, Valor).replace(QLatin1Char(','), QLatin1Char('.'));
}


// A whole number through a printf-like pattern; without one, its text.
QString EnteroPatron(qint64 Valor, const QString& Plantilla)
{
    return Plantilla.isEmpty() ? QString::number(Valor) : FormatearPatronPrintf(Plantilla, QVariant(Valor));
}

QString NormalizarUnidad(const QString& Unidad)
{
    const QString u = Unidad.trimmed().toUpper();
    if (u == QLatin1String("K") || u == QLatin1String("KG") || u == QLatin1String("KIL") || u == QLatin1String("KGM"))
        return QStringLiteral("KGM");
    if (u == QLatin1String("L") || u == QLatin1String("LT") || u == QLatin1String("LIT") || u == QLatin1String("LTR"))
        return QStringLiteral("LTR");
    return QStringLiteral("PCE");
}

// Fields read from one row as stored, and those cut to 35 characters.
bool CampoDeFila(const QString& NombreCampo, const TFilaSalidaEDI& Fila, const QHash<QString, QString>& Tal,
                 const QHash<QString, QString>& Cortados, QString& Valor)
{
    if (Tal.contains(NombreCampo)) {
        Valor = TextoSalidaEDI(Fila, Tal.value(NombreCampo));
        return true;
    }
    if (Cortados.contains(NombreCampo)) {
        Valor = Texto35(Fila, Cortados.value(NombreCampo));
        return true;
    }
    return false;
}

// The address fields of a row under a suffix ("Pedido", "Envio", "Factura"...): Nombre and the
// address lines cut to 35 (Sin35 leaves some out), RazonSocial (or Nombre), and those of Tal as
// stored.
bool CampoDireccion(const QString& NombreCampo, const QString& Sufijo, const TFilaSalidaEDI& Fila,
                    const QStringList& Tal, QString& Valor, const QStringList& Sin35 = {})
{
    if (!NombreCampo.endsWith(Sufijo))
        return false;
    const QString base = NombreCampo.chopped(Sufijo.size());
    static const QStringList cortados = {QStringLiteral("Nombre"), QStringLiteral("Direccion"),
                                         QStringLiteral("Poblacion"), QStringLiteral("Provincia"),
                                         QStringLiteral("Pais")};
    if (base == QLatin1String("RazonSocial") && !Sin35.contains(base))
        Valor = RazonSocialONombre(Fila);
    else if (cortados.contains(base) && !Sin35.contains(base))
        Valor = Texto35(Fila, base);
    else if (Tal.contains(base))
        Valor = TextoSalidaEDI(Fila, base);
    else
        return false;
    return true;
}

// What a run works out once for a key: kept at the first time it is asked.
template <typename F>
QVariant RecordadoSalida(TDatosSalidaEDI& Datos, const QString& Clave, F&& Calcular)
{
    auto hallado = Datos.Recordados.constFind(Clave);
    if (hallado == Datos.Recordados.constEnd())
        hallado = Datos.Recordados.insert(Clave, QVariant(Calcular()));
    return *hallado;
}

// A date through its picture, formatted once a run for each value and picture: the lines of one
// delivery note all carry its date.
QString FechaSalida(TDatosSalidaEDI& Datos, const QVariant& Valor, const QString& Plantilla)
{
    TClaveFechaSalidaEDI clave{Plantilla, {}, 0, -1};
    if (Valor.typeId() == QMetaType::QDateTime) {
        const QDateTime f = Valor.toDateTime();
        clave.Instante = f.toMSecsSinceEpoch();
        clave.Zona = int(f.timeSpec());
    } else {
        clave.Texto = Valor.toString();
    }
    auto hallada = Datos.Fechas.constFind(clave);
    if (hallada == Datos.Fechas.constEnd())
        hallada = Datos.Fechas.insert(clave, FechaMascaraEDI(Valor, Plantilla));
    return *hallada;
}

} // namespace

QString TMDOdette::InstruccionesCfgEDI(const QString& CodigoCfgEDI) const
{
    const TSqlResult r =
        Conexion().Execute(QStringLiteral("SELECT Instrucciones FROM CFGEDI WHERE Codigo = ?"), {CodigoCfgEDI});
    if (!r.ok)
        throw std::runtime_error(r.error.toStdString());
    if (r.rows.isEmpty())
        throw std::runtime_error(("No existe la configuración EDI " + CodigoCfgEDI).toStdString());
    return r.rows[0][0].toString();
}

namespace
{
// What a run keeps a look-up's row under: its statement and its values.
TClaveConsultaSalidaEDI ClaveSalida(const QString& Sql, const QVariantList& Valores)
{
    TClaveConsultaSalidaEDI clave{Sql, {}};
    clave.Valores.reserve(Valores.size());
    for (const QVariant& v : Valores)
        clave.Valores << v.toString();
    return clave;
}
} // namespace

QStringList ArticulosDeLineasSalida(const QList<TFilaSalidaEDI>& Lineas)
{
    QStringList articulos;
    QSet<QString> vistos;
    for (const TFilaSalidaEDI& l : Lineas) {
        const QString a = TextoSalidaEDI(l, QStringLiteral("CodigoArticulo"));
        if (!a.isEmpty() && !vistos.contains(a)) {
            vistos.insert(a);
            articulos << a;
        }
    }
    return articulos;
}

TFilaSalidaEDI TMDOdette::FilaSalida(TDatosSalidaEDI& Datos, const QString& Sql, const QVariantList& Valores) const
{
    const TClaveConsultaSalidaEDI clave = ClaveSalida(Sql, Valores);
    const auto hallada = Datos.Consultas.constFind(clave);
    if (hallada != Datos.Consultas.constEnd())
        return *hallada;
    const TFilaSalidaEDI fila = FilaSalidaEDI(Conexion(), Sql, Valores);
    Datos.Consultas.insert(clave, fila);
    return fila;
}

// A row read with others in one statement, kept as FilaSalida would have read it alone.
void TMDOdette::RecordarFilaSalida(TDatosSalidaEDI& Datos, const QString& Sql, const QVariantList& Valores,
                                   const TFilaSalidaEDI& Fila) const
{
    Datos.Consultas.insert(ClaveSalida(Sql, Valores), Fila);
}

// Rows of a table read together, a bound list of keys a statement, each kept as the look-up of
// its key alone would have read it; only a row whose key is one asked, spelt alike, is kept, and
// any other key is read alone when it is asked.
void TMDOdette::RecordarFilasJuntasSalida(TDatosSalidaEDI& Datos, const QString& Tabla, const QString& Columna,
                                          const QVariantList& Claves) const
{
    const QString sola = QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(Tabla, Columna);
    QSet<QString> pedidas;
    for (const QVariant& clave : Claves)
        pedidas.insert(clave.toString());
    for (const QVariantList& trozo : TrozosLista(Claves)) {
        const QString sql =
            QStringLiteral("SELECT * FROM %1 WHERE %2 IN (%3)").arg(Tabla, Columna, MarcadoresLista(int(trozo.size())));
        const QList<TFilaSalidaEDI> filas = FilasSalidaEDI(Conexion(), sql, trozo);
        for (const TFilaSalidaEDI& fila : filas) {
            const QVariant clave = fila.Valor(Columna);
            if (pedidas.contains(clave.toString()))
                RecordarFilaSalida(Datos, sola, {clave}, fila);
        }
    }
}

// The delivery notes of a run's lines, read together.
void TMDOdette::RecordarAlbaranesSalida(TDatosSalidaEDI& Datos, const QList<TFilaSalidaEDI>& Lineas) const
{
    QVariantList numeros;
    QSet<QString> vistos;
    for (const TFilaSalidaEDI& l : Lineas) {
        const QVariant numero = l.Valor(QStringLiteral("NumeroAlbaran"));
        if (!numero.isNull() && !vistos.contains(numero.toString())) {
            vistos.insert(numero.toString());
            numeros << numero;
        }
    }
    RecordarFilasJuntasSalida(Datos, QStringLiteral("ALBARAN"), QStringLiteral("NumeroAlbaran"), numeros);
}

// The article's row. The first article asked has the rows of all the run's articles read
// together; any other article is read alone.
TFilaSalidaEDI TMDOdette::ArticuloSalida(TDatosSalidaEDI& Datos, const QString& CodigoArticulo)
{
    if (Datos.HayArticuloVisto && Datos.ArticuloVisto == CodigoArticulo)
        return Datos.FilaArticuloVista;
    static const QString leidos = QStringLiteral("ArticulosSalida\x1f");
    if (!Datos.Recordados.contains(leidos) && Datos.Articulos.contains(CodigoArticulo)) {
        Datos.Recordados.insert(leidos, true);
        QVariantList codigos;
        for (const QString& a : std::as_const(Datos.Articulos))
            codigos << a;
        RecordarFilasJuntasSalida(Datos, QStringLiteral("ARTICULO"), QStringLiteral("Codigo"), codigos);
    }
    Datos.FilaArticuloVista = FilaSalida(Datos, kArticuloSalida, {CodigoArticulo});
    Datos.ArticuloVisto = CodigoArticulo;
    Datos.HayArticuloVisto = true;
    return Datos.FilaArticuloVista;
}

// The customer's specification of the article (MirarEspecificacionCliente's answer, a list by
// Campos). The first article asked has those of all the run's articles read together; what
// that read does not answer is looked up alone, as before.
QVariantList TMDOdette::EspecificacionSalida(TDatosSalidaEDI& Datos, int CodigoCliente, const QString& CodigoArticulo,
                                             const QString& Campos)
{
    TDatosSalidaEDI::TEspecificaciones& leidas = Datos.Especificaciones[qMakePair(CodigoCliente, Campos)];
    if (!leidas.Juntas && Datos.Articulos.contains(CodigoArticulo)) {
        leidas.Juntas = true;
        QList<QPair<int, QString>> pares;
        for (const QString& a : std::as_const(Datos.Articulos))
            pares << qMakePair(CodigoCliente, a);
        const auto juntas = Almacen().MirarEspecificacionesCliente(pares, Campos);
        for (auto it = juntas.constBegin(); it != juntas.constEnd(); ++it)
            leidas.PorArticulo.insert(it.key().second, *it);
    }
    auto hallada = leidas.PorArticulo.constFind(CodigoArticulo);
    if (hallada == leidas.PorArticulo.constEnd())
        hallada = leidas.PorArticulo.insert(CodigoArticulo,
                                            Almacen().MirarEspecificacionCliente(CodigoCliente, CodigoArticulo, Campos));
    return hallada->toList();
}

QString TMDOdette::TextoSalida(TDatosSalidaEDI& Datos, const QString& Sql, const QVariantList& Valores) const
{
    const TFilaSalidaEDI fila = FilaSalida(Datos, Sql, Valores);
    return fila.isEmpty() ? QString() : TextoValorRecortado(fila.Primero());
}

QString TMDOdette::UnidadSalida(TDatosSalidaEDI& Datos, const QString& CodigoArticulo, bool Alternativa)
{
    const TFilaSalidaEDI a = ArticuloSalida(Datos, CodigoArticulo);
    const QString alternativa = TextoSalidaEDI(a, QStringLiteral("UnidadAlternativaVenta"));
    if (Alternativa && TextoSalidaEDI(Datos.Empresa, QStringLiteral("CantidadUdAltVenta")) == QLatin1String("SI") &&
        !alternativa.isEmpty())
        return NormalizarUnidad(alternativa);
    return NormalizarUnidad(TextoSalidaEDI(a, QStringLiteral("UnidadMedida")));
}

QString TMDOdette::BuzonDireccionSalida(TDatosSalidaEDI& Datos, const QString& Columna, const TFilaSalidaEDI& Fila,
                                        bool Reintentar)
{
    const QString sql = QStringLiteral("SELECT ") + Columna +
                        QStringLiteral(" FROM DIRCCION WHERE CodigoCliente = ? AND Tipo = 'Envio' AND CodigoDireccion = ?");
    const int cliente = int(NumeroSalidaEDI(Fila, QStringLiteral("CodigoCliente")));
    QString buzon = TextoSalida(Datos, sql, {cliente, TextoSalidaEDI(Fila, QStringLiteral("CodigoDireccionEnvio"))});
    if (!Reintentar)
        return buzon;
    if (buzon.isEmpty())
        buzon = TextoSalida(Datos, sql, {cliente, QStringLiteral("1")});
    if (buzon.isEmpty())
        buzon = ValorClave(QStringLiteral("NumeroBuzonPVA"), TextoSalidaEDI(Datos.Cliente, QStringLiteral("CadenaConexionEDI")));
    return buzon;
}

// What both vocabularies answer alike: the message's date, the mailboxes, the customer, the
// company, the counters and the article fields of the line.
bool TMDOdette::ValorComunSalida(const QString& NombreCampo, const QString& Plantilla, TDatosSalidaEDI& Datos,
                                 QString& Valor)
{
    const QString& n = NombreCampo;
    if (n == QLatin1String("FechaMensaje") || n == QLatin1String("HoraMensaje")) {
        Valor = FormatearMascaraFechaHora(Plantilla, Datos.Ahora);
    } else if (n == QLatin1String("BuzonEmisor")) {
        Valor = Parametro(QStringLiteral("NumeroBuzonPVA"));
    } else if (n == QLatin1String("BuzonReceptor")) {
        Valor = ValorClave(QStringLiteral("NumeroBuzonPVA"), TextoSalidaEDI(Datos.Cliente, QStringLiteral("CadenaConexionEDI")));
    } else if (n == QLatin1String("NombreEmisor")) {
        Valor = Parametro(QStringLiteral("DireccionRemitente")).left(35);
    } else if (n == QLatin1String("NumeroLineas")) {
        Valor = QString::number(Datos.NumeroLineas);
    } else if (n == QLatin1String("NumeroSegmentos")) {
        Valor = QString::number(Datos.NumeroSegmentos);
    } else if (n == QLatin1String("AbreviaturaMoneda")) {
        Valor = TextoSalida(Datos, QStringLiteral("SELECT Abreviatura FROM MONEDA WHERE Codigo = ?"),
                            {int(NumeroSalidaEDI(Datos.Documento, QStringLiteral("CodigoMoneda")))});
    } else if (n == QLatin1String("NombreProveedor") || n == QLatin1String("RazonSocialProveedor")) {
        Valor = Texto35(Datos.Empresa, QStringLiteral("RazonSocial"));
    } else if (CampoDireccion(n, QStringLiteral("Proveedor"), Datos.Empresa, kCamposEmpresa, Valor, kEmpresaSin35) ||
               CampoDireccion(n, QStringLiteral("Cliente"), Datos.Cliente, kCamposEmpresa, Valor)) {
        return true;
    } else if (!Datos.LineasAbiertas) {
        return false;
    } else {
        // Read only by the fields that name the article.
        const auto articulo = [&Datos] { return TextoSalidaEDI(Datos.Linea, QStringLiteral("CodigoArticulo")); };
        if (n == QLatin1String("NumeroLinea")) {
            Valor = QString::number(Datos.NumeroLineas);
        } else if (n == QLatin1String("CodigoArticulo")) {
            Valor = articulo();
        } else if (n == QLatin1String("DescripcionArticulo")) {
            Valor = Texto35(Datos.Linea, QStringLiteral("Descripcion"));
        } else if (n == QLatin1String("CodigoAlternativo")) {
            Valor = EspecificacionSalida(Datos, int(NumeroSalidaEDI(Datos.Cliente, QStringLiteral("Codigo"))), articulo(),
                                         QStringLiteral("CodigoAlternativo"))
                        .value(0)
                        .toString()
                        .trimmed();
        } else if (n == QLatin1String("CodigoEAN")) {
            Valor = TextoSalidaEDI(ArticuloSalida(Datos, articulo()), QStringLiteral("CodigoEAN"));
        } else if (n == QLatin1String("UnidadMedida")) {
            Valor = UnidadSalida(Datos, articulo(), true);
        } else if (n == QLatin1String("PesoNetoArticulo")) {
            // Its text read as a number once an article.
            const QString codigo = articulo();
            const double peso = RecordadoSalida(Datos, QStringLiteral("PesoNeto\x1f") + codigo, [&] {
                                    return TextoANumero(TextoSalidaEDI(ArticuloSalida(Datos, codigo),
                                                                       QStringLiteral("MasaNeta")));
                                }).toDouble();
            Valor = NumeroPunto(peso, Plantilla);
        } else if (n == QLatin1String("PrecioLinea")) {
            Valor = NumeroPunto(NumeroSalidaEDI(Datos.Linea, QStringLiteral("Precio")), Plantilla);
        } else if (n == QLatin1String("Dto1")) {
            Valor = NumeroPunto(NumeroSalidaEDI(Datos.Linea, QStringLiteral("Dto1")), Plantilla);
        } else if (n == QLatin1String("ImporteLinea")) {
            Valor = NumeroPunto(NumeroSalidaEDI(Datos.Linea, QStringLiteral("Importe")), Plantilla);
        } else if (n == QLatin1String("CantidadLinea")) {
            Valor = NumeroPunto(NumeroSalidaEDI(Datos.Linea, QStringLiteral("Cantidad")), Plantilla);
        } else {
            return false;
        }
    }
    return true;
}

QString TMDOdette::EscribirMensajeSalida(TPlantillaSalidaEDI& Plantilla, TDatosSalidaEDI& Datos,
                                         const std::function<void()>& Secciones, const QString& PathArchivo,
                                         bool IncluirCRLF, const QString& TipoDocumento, int NumeroDocumento)
{
    try {
        Datos.Empresa = FilaSalida(Datos, QStringLiteral("SELECT * FROM PARAGENE"), {});
        Secciones();
    } catch (const std::exception& e) {
        return QStringLiteral("Error: ") + QString::fromStdString(e.what());
    }
    return GuardarMensajeEDI(m_db, Plantilla.Salida(), PathArchivo, IncluirCRLF, Plantilla.Opciones().RegistrarLOGEDI,
                             TipoDocumento, NumeroDocumento, Datos.Ahora);
}

QString TMDOdette::GenerarRespuestaPedidoEDI(int NumeroRegistro, const QString& PathArchivo,
                                             const QString& CodigoCfgEDI, const QString& TipoMensaje,
                                             bool IncluirCRLF)
{
    Q_UNUSED(TipoMensaje);
    TDatosSalidaEDI datos;
    datos.Ahora = RelojEDI();
    TPlantillaSalidaEDI* actual = nullptr;
    TPlantillaSalidaEDI plantilla(TOpcionesPlantillaEDI::RespuestaPedido(),
                                  [&](const QString& Nombre, const QString& Formato) {
                                      datos.NumeroSegmentos = actual->NumeroSegmentos;
                                      return ValorCampoRespuestaPedidoEDI(Nombre, Formato, datos);
                                  });
    actual = &plantilla;
    return EscribirMensajeSalida(
        plantilla, datos,
        [&] {
            datos.Documento = FilaSalidaEDI(
                Conexion(),
                QStringLiteral("SELECT P.*, M.AbreviaturaInternacional FROM PEDIDO P LEFT JOIN MONEDA M ON M.Codigo = "
                               "P.CodigoMoneda WHERE P.NumeroRegistro = ?"),
                {NumeroRegistro});
            if (datos.Documento.isEmpty())
                throw std::runtime_error("No se ha encontrado el pedido");
            datos.Cliente = FilaSalidaEDI(Conexion(), QStringLiteral("SELECT * FROM CLIENTE WHERE Codigo = ?"),
                                               {int(NumeroSalidaEDI(datos.Documento, QStringLiteral("CodigoCliente")))});
            plantilla.SepararSeccionesPlantilla(InstruccionesCfgEDI(CodigoCfgEDI));
            plantilla.NumeroSegmentos = 0;
            plantilla.ProcesarSeccionPlantilla(QStringLiteral("[CABECERA]"));
            const QList<TFilaSalidaEDI> lineas = FilasSalidaEDI(
                Conexion(),
                QStringLiteral("SELECT * FROM LPEDIDO WHERE NumeroRegistro = ? AND CodigoArticulo <> '' ORDER BY Linea"),
                {NumeroRegistro});
            datos.Articulos = ArticulosDeLineasSalida(lineas);
            datos.LineasAbiertas = true;
            for (const TFilaSalidaEDI& linea : lineas) {
                datos.Linea = linea;
                ++datos.NumeroLineas;
                plantilla.ProcesarSeccionPlantilla(QStringLiteral("[LINEA]"));
            }
            plantilla.ProcesarSeccionPlantilla(QStringLiteral("[PIE]"));
        },
        PathArchivo, IncluirCRLF, QStringLiteral("Respuesta Pedido"), NumeroRegistro);
}

QString TMDOdette::ValorCampoRespuestaPedidoEDI(const QString& NombreCampo, const QString& Plantilla,
                                                TDatosSalidaEDI& Datos)
{
    QString v;
    if (ValorComunSalida(NombreCampo, Plantilla, Datos, v))
        return v;
    const QString& n = NombreCampo;
    const TFilaSalidaEDI& p = Datos.Documento;
    static const QHash<QString, QString> tal = {
        {QStringLiteral("CodigoMonedaISO"), QStringLiteral("AbreviaturaInternacional")},
        {QStringLiteral("SuPedido"), QStringLiteral("SuPedido")},
        {QStringLiteral("CodigoDireccionEnvio"), QStringLiteral("CodigoDireccionEnvio")}};
    if (CampoDeFila(n, p, tal, {}, v) ||
        CampoDireccion(n, QStringLiteral("Pedido"), p, {QStringLiteral("CIF"), QStringLiteral("CodigoPostal")}, v) ||
        CampoDireccion(n, QStringLiteral("Envio"), p, {QStringLiteral("CodigoPostal")}, v))
        return v;
    if (n == QLatin1String("NumeroRegistro"))
        return EnteroPatron(qint64(NumeroSalidaEDI(p, QStringLiteral("NumeroRegistro"))), Plantilla);
    if (n == QLatin1String("FechaPedido") || n == QLatin1String("FechaRegistro"))
        return FechaSalida(Datos, p.Valor(QStringLiteral("Fecha")), Plantilla);
    if (n == QLatin1String("CodigoProveedor")) {
        // A numeric code goes through the pattern (none: nothing); another one as stored.
        const QString codigo = TextoSalidaEDI(Datos.Cliente, QStringLiteral("CodigoProveedor"));
        bool entero = false;
        const qint64 numero = codigo.toLongLong(&entero);
        return entero ? FormatearPatronPrintf(Plantilla, QVariant(numero)) : codigo;
    }
    if (n == QLatin1String("BuzonEnvio"))
        return BuzonDireccionSalida(Datos, QStringLiteral("PuntoOperacional"), p, true);
    if (n == QLatin1String("NombreTransportista"))
        return TextoSalida(Datos, QStringLiteral("SELECT Nombre FROM TRANSPRT WHERE Codigo = ?"),
                           {int(NumeroSalidaEDI(p, QStringLiteral("CodigoTransporte")))});
    if (!Datos.LineasAbiertas)
        return n;
    const TFilaSalidaEDI& l = Datos.Linea;
    static const QHash<QString, QString> deLinea = {{QStringLiteral("LineaPedido"), QStringLiteral("Linea")},
                                                    {QStringLiteral("SuLineaPedido"), QStringLiteral("SuLineaPedido")}};
    if (CampoDeFila(n, l, deLinea, {}, v))
        return v;
    if (n == QLatin1String("DtoLinea"))
        return NumeroPunto(NumeroSalidaEDI(l, QStringLiteral("Dto1")), Plantilla);
    if (n == QLatin1String("PorcentajeIVA"))
        return NumeroPunto(NumeroSalidaEDI(l, QStringLiteral("PorcentajeIVA")), Plantilla);
    if (n == QLatin1String("PrecioNetoLinea")) {
        const double cantidad = NumeroSalidaEDI(l, QStringLiteral("Cantidad"));
        const double importe = NumeroSalidaEDI(l, QStringLiteral("Importe"));
        return NumeroPunto(cantidad != 0 && importe != 0 ? importe / cantidad : NumeroSalidaEDI(l, QStringLiteral("Precio")),
                           Plantilla);
    }
    if (n == QLatin1String("FechaEntregaLinea"))
        return FechaSalida(Datos, l.Valor(QStringLiteral("FechaEntrega")), Plantilla);
    if (n == QLatin1String("FechaEntregaJIT"))
        return FechaSalida(Datos, l.Valor(QStringLiteral("FechaEntregaJIT")), Plantilla);
    return n;
}

QString TMDOdette::GenerarFacturaEDI(int NumeroFactura, const QString& PathArchivo, const QString& CodigoCfgEDI,
                                     const QString& TipoMensaje, bool IncluirCRLF)
{
    Q_UNUSED(TipoMensaje);
    return EscribirFacturaSalida(NumeroFactura, PathArchivo, CodigoCfgEDI, IncluirCRLF, TOpcionesPlantillaEDI::Factura(),
                                 &TMDOdette::ValorCampoFacturaEDI);
}

QString TMDOdette::GenerarMensajeFacturaEDI(int NumeroFactura, const QString& PathArchivo, const QString& CodigoCfgEDI,
                                            bool IncluirCRLF)
{
    return EscribirFacturaSalida(NumeroFactura, PathArchivo, CodigoCfgEDI, IncluirCRLF,
                                 TOpcionesPlantillaEDI::MensajeFactura(), &TMDOdette::ValorCampoFactura);
}

QString TMDOdette::EscribirFacturaSalida(int NumeroFactura, const QString& PathArchivo, const QString& CodigoCfgEDI,
                                         bool IncluirCRLF, const TOpcionesPlantillaEDI& Opciones,
                                         QString (TMDOdette::*Vocabulario)(const QString&, const QString&,
                                                                           TDatosSalidaEDI&))
{
    TDatosSalidaEDI datos;
    datos.Ahora = RelojEDI();
    TPlantillaSalidaEDI* actual = nullptr;
    TPlantillaSalidaEDI plantilla(Opciones, [&](const QString& Nombre, const QString& Formato) {
        datos.NumeroSegmentos = actual->NumeroSegmentos;
        return (this->*Vocabulario)(Nombre, Formato, datos);
    });
    actual = &plantilla;
    const auto albaran = [&](const QVariant& Numero) {
        return FilaSalida(datos, QStringLiteral("SELECT * FROM ALBARAN WHERE NumeroAlbaran = ?"), {Numero});
    };
    return EscribirMensajeSalida(
        plantilla, datos,
        [&] {
            datos.Documento = FilaSalidaEDI(
                Conexion(), QStringLiteral("SELECT * FROM FACTURA WHERE NumeroFactura = ?"), {NumeroFactura});
            if (datos.Documento.isEmpty())
                throw std::runtime_error("No se ha encontrado la factura");
            datos.Cliente = FilaSalidaEDI(Conexion(), QStringLiteral("SELECT * FROM CLIENTE WHERE Codigo = ?"),
                                               {int(NumeroSalidaEDI(datos.Documento, QStringLiteral("CodigoCliente")))});
            plantilla.SepararSeccionesPlantilla(InstruccionesCfgEDI(CodigoCfgEDI));
            plantilla.NumeroSegmentos = 0;
            plantilla.EvaluarSistemaPlantilla();
            const QList<TFilaSalidaEDI> lineas = FilasSalidaEDI(
                Conexion(),
                QStringLiteral("SELECT * FROM LALBARAN WHERE NumeroFactura = ? AND CodigoArticulo <> '' "
                               "ORDER BY NumeroAlbaran, Linea"),
                {NumeroFactura});
            // The header speaks of the invoice's first delivery note, when it still exists.
            const QVariant primero = ValorDocumentoVenta(
                Conexion(),
                QStringLiteral("SELECT MIN(NumeroAlbaran) FROM LALBARAN WHERE NumeroFactura = ?"), {NumeroFactura});
            RecordarAlbaranesSalida(datos, lineas);
            datos.Albaran = primero.isNull() ? TFilaSalidaEDI() : albaran(primero);
            if (!datos.Albaran.isEmpty())
                plantilla.ProcesarSeccionPlantilla(QStringLiteral("[CABECERA]"));
            datos.Articulos = ArticulosDeLineasSalida(lineas);
            datos.LineasAbiertas = true;
            for (const TFilaSalidaEDI& linea : lineas) {
                const TFilaSalidaEDI nota = albaran(linea.Valor(QStringLiteral("NumeroAlbaran")));
                if (nota.isEmpty())
                    continue;
                datos.Albaran = nota;
                datos.Linea = linea;
                ++datos.NumeroLineas;
                plantilla.ProcesarSeccionPlantilla(QStringLiteral("[LINEA]"));
            }
            plantilla.ProcesarSeccionPlantilla(QStringLiteral("[PIE]"));
        },
        PathArchivo, IncluirCRLF, QStringLiteral("Factura"), NumeroFactura);
}

QString TMDOdette::ValorCampoFacturaEDI(const QString& NombreCampo, const QString& Plantilla, TDatosSalidaEDI& Datos)
{
    QString v;
    if (ValorComunSalida(NombreCampo, Plantilla, Datos, v))
        return v;
    const QString& n = NombreCampo;
    const TFilaSalidaEDI& f = Datos.Documento;
    const TFilaSalidaEDI& a = Datos.Albaran;
    // Read only by the fields that name it.
    const auto numero = [&f] { return int(NumeroSalidaEDI(f, QStringLiteral("NumeroFactura"))); };
    if (n == QLatin1String("CodigoPaisCliente"))
        return TextoSalidaEDI(Datos.Cliente, QStringLiteral("CodigoPais"));
    if (CampoDireccion(n, QStringLiteral("Factura"), f, kCamposFactura, v) ||
        CampoDireccion(n, QStringLiteral("Envio"), a, kCamposEnvio, v))
        return v;
    if (n == QLatin1String("NumeroFactura"))
        return EnteroPatron(numero(), Plantilla);
    if (n == QLatin1String("FechaFactura"))
        return FechaSalida(Datos, f.Valor(QStringLiteral("Fecha")), Plantilla);
    if (n == QLatin1String("FechaAlbaran"))
        return FechaSalida(Datos, a.Valor(QStringLiteral("Fecha")), Plantilla);
    if (n == QLatin1String("HoraAlbaran"))
        return FechaSalida(Datos, a.Valor(QStringLiteral("Hora")), Plantilla);
    if (n == QLatin1String("NumeroAlbaran"))
        return EnteroPatron(qint64(NumeroSalidaEDI(a, QStringLiteral("NumeroAlbaran"))), Plantilla);
    if (n == QLatin1String("PesoBrutoAlbaran"))
        return NumeroPunto(NumeroSalidaEDI(a, QStringLiteral("PesoBruto")), Plantilla);
    if (n == QLatin1String("PesoNetoAlbaran"))
        return NumeroPunto(NumeroSalidaEDI(a, QStringLiteral("PesoNeto")), Plantilla);
    if (n == QLatin1String("CodigoProveedor")) {
        // With a pattern the code is read as a whole number (a code that is none fails the run).
        const QString codigo = TextoSalidaEDI(Datos.Cliente, QStringLiteral("CodigoProveedor"));
        if (Plantilla.isEmpty())
            return codigo;
        bool entero = false;
        const qint64 valor = codigo.toLongLong(&entero);
        if (!entero)
            throw EErrorMascara(QStringLiteral("'%1' is not a valid integer value").arg(codigo).toStdString());
        return FormatearPatronPrintf(Plantilla, QVariant(valor));
    }
    if (n == QLatin1String("IdTicketBAI"))
        return IdTicketBAI ? IdTicketBAI(numero()) : QString();
    if (n == QLatin1String("CodigoDireccionEnvio"))
        return TextoSalidaEDI(a, QStringLiteral("CodigoDireccionEnvio"));
    if (n == QLatin1String("BuzonEnvio"))
        return BuzonDireccionSalida(Datos, QStringLiteral("PuntoOperacional"), a, true);
    if (n == QLatin1String("BuzonPedido"))
        return BuzonDireccionSalida(Datos, QStringLiteral("PuntoOperacionalPedido"), a, false);
    if (n == QLatin1String("BuzonFactura"))
        return BuzonDireccionSalida(Datos, QStringLiteral("PuntoOperacionalFactura"), a, false);
    if (n == QLatin1String("NombreTransportista"))
        return TextoSalida(Datos, QStringLiteral("SELECT Nombre FROM TRANSPRT WHERE Codigo = ?"),
                           {int(NumeroSalidaEDI(a, QStringLiteral("CodigoTransporte")))});
    if (n == QLatin1String("SuPedidoCabecera")) {
        // The first delivery note's, else its order's, by delivery note and line.
        QString su = TextoSalida(Datos,
                                 QStringLiteral("SELECT A.SuPedido FROM ALBARAN A JOIN LALBARAN L ON A.NumeroAlbaran = "
                                                "L.NumeroAlbaran WHERE L.NumeroFactura = ? "
                                                "ORDER BY L.NumeroAlbaran, L.Linea"),
                                 {numero()});
        if (su.isEmpty())
            su = TextoSalida(Datos,
                             QStringLiteral("SELECT P.SuPedido FROM PEDIDO P JOIN LALBARAN L ON P.NumeroRegistro = "
                                            "L.NumeroRegistro WHERE L.NumeroFactura = ? ORDER BY L.NumeroAlbaran, L.Linea"),
                             {numero()});
        return su;
    }
    if (n == QLatin1String("FechaVencimiento")) {
        // The first due date of its receivables; the invoice's own date when it has none.
        const QVariant fecha = f.Valor(QStringLiteral("Fecha"));
        const TFilaSalidaEDI cobro = FilaSalida(
            Datos, QStringLiteral("SELECT MIN(FechaVencimiento) FROM COBRO WHERE Ejercicio = ? AND NumeroEfecto = ?"),
            {FechaDeValorEDI(fecha).date().year(), numero()});
        const QVariant vencimiento = cobro.isEmpty() ? QVariant() : cobro.Primero();
        return FechaSalida(Datos, vencimiento.isNull() ? fecha : vencimiento, Plantilla);
    }
    static const QHash<QString, QStringList> sumas = {
        {QStringLiteral("BaseImponible"),
         {QStringLiteral("BaseImponible1"), QStringLiteral("BaseImponible2"), QStringLiteral("BaseImponible3")}},
        {QStringLiteral("ImporteIVA"),
         {QStringLiteral("ImporteIVA1"), QStringLiteral("ImporteIVA2"), QStringLiteral("ImporteIVA3")}},
        {QStringLiteral("PorcentajeIVA"), {QStringLiteral("PorcentajeIVA1")}},
        {QStringLiteral("ImporteBruto"), {QStringLiteral("ImporteBruto")}},
        {QStringLiteral("ImporteDtoPPago"), {QStringLiteral("ImporteDtoPPago")}},
        {QStringLiteral("ImporteDtoComercial"), {QStringLiteral("ImporteDtoComercial")}},
        {QStringLiteral("ImporteDtoEspecial"), {QStringLiteral("ImporteDtoEspecial")}},
        {QStringLiteral("ImporteEmbalaje"), {QStringLiteral("ImporteEmbalaje")}},
        {QStringLiteral("ImportePortes"), {QStringLiteral("ImportePortes")}},
        {QStringLiteral("ImporteAnticipo"), {QStringLiteral("ImporteAnticipo")}},
        {QStringLiteral("TotalFactura"), {QStringLiteral("TotalFactura")}}};
    if (sumas.contains(n)) {
        double total = 0;
        for (const QString& c : sumas.value(n))
            total += NumeroSalidaEDI(f, c);
        return NumeroPunto(total, Plantilla);
    }
    if (!Datos.LineasAbiertas)
        return n;
    const TFilaSalidaEDI& l = Datos.Linea;
    static const QHash<QString, QString> deLinea = {{QStringLiteral("LineaAlbaran"), QStringLiteral("Linea")},
                                                    {QStringLiteral("LineaRegistroPedido"), QStringLiteral("LineaRegistro")}};
    if (CampoDeFila(n, l, deLinea, {}, v))
        return v;
    if (n == QLatin1String("SuPedido")) {
        const QString su = TextoSalida(Datos, QStringLiteral("SELECT SuPedido FROM PEDIDO WHERE NumeroRegistro = ?"),
                                       {int(NumeroSalidaEDI(l, QStringLiteral("NumeroRegistro")))});
        return su.isEmpty() ? TextoSalidaEDI(a, QStringLiteral("SuPedido")) : su;
    }
    if (n == QLatin1String("CantidadLinea2"))
        return NumeroPunto(NumeroSalidaEDI(l, QStringLiteral("Cantidad2")), Plantilla);
    if (n == QLatin1String("UnidadMedida2"))
        return UnidadSalida(Datos, TextoSalidaEDI(l, QStringLiteral("CodigoArticulo")), false);
    return n;
}

// The invoice export's own answers; the rest as the module's invoice vocabulary.
QString TMDOdette::ValorCampoFactura(const QString& NombreCampo, const QString& Plantilla, TDatosSalidaEDI& Datos)
{
    const QString& n = NombreCampo;
    const TFilaSalidaEDI& f = Datos.Documento;
    // Read only by the fields that name it.
    const auto numero = [&f] { return int(NumeroSalidaEDI(f, QStringLiteral("NumeroFactura"))); };
    if (n == QLatin1String("CodigoProveedor")) {
        // A whole number through the pattern (none: nothing); a code that is none, or does not
        // fit the pattern, as stored.
        const QString codigo = TextoSalidaEDI(Datos.Cliente, QStringLiteral("CodigoProveedor"));
        bool entero = false;
        const qint64 valor = codigo.toLongLong(&entero);
        if (!entero)
            return codigo;
        try {
            return FormatearPatronPrintf(Plantilla, QVariant(valor));
        } catch (const EErrorMascara&) {
            return codigo;
        }
    }
    if (n == QLatin1String("FechaVencimiento")) {
        const TFilaSalidaEDI cobro = FilaSalida(
            Datos, QStringLiteral("SELECT MIN(FechaVencimiento) FROM COBRO WHERE Ejercicio = ? AND NumeroEfecto = ?"),
            {FechaDeValorEDI(f.Valor(QStringLiteral("Fecha"))).date().year(), numero()});
        const QVariant vencimiento = cobro.isEmpty() ? QVariant() : cobro.Primero();
        if (vencimiento.isNull())
            throw std::runtime_error(("la factura " + QString::number(numero()) + " no tiene vencimientos").toStdString());
        return FechaSalida(Datos, vencimiento, Plantilla);
    }
    if (Datos.LineasAbiertas) {
        const TFilaSalidaEDI& l = Datos.Linea;
        const double cantidad = NumeroSalidaEDI(l, QStringLiteral("Cantidad"));
        const double precio = NumeroSalidaEDI(l, QStringLiteral("Precio"));
        const double importe = NumeroSalidaEDI(l, QStringLiteral("Importe"));
        const double dto = NumeroSalidaEDI(l, QStringLiteral("Dto1"));
        const double iva = NumeroSalidaEDI(l, QStringLiteral("PorcentajeIVA"));
        if (n == QLatin1String("DtoLinea"))
            return NumeroPunto(dto, Plantilla);
        if (n == QLatin1String("ImporteDtoLinea"))
            return NumeroPunto(dto > 0 && importe != 0 ? cantidad * precio - importe : 0, Plantilla);
        if (n == QLatin1String("PrecioNetoLinea"))
            return NumeroPunto(cantidad != 0 && importe != 0 ? importe / cantidad : precio, Plantilla);
        if (n == QLatin1String("PorcentajeIVALinea"))
            return NumeroPunto(iva, Plantilla);
        if (n == QLatin1String("ImporteIVALinea"))
            return NumeroPunto(iva != 0 && importe != 0 ? iva * importe / 100 : 0, Plantilla);
    }
    return ValorCampoFacturaEDI(NombreCampo, Plantilla, Datos);
}
