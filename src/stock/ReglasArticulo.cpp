/*
 * Checks an article's fields, deletes it, copies it under a new code, works out its stock in up to
 * three units and handles its stock movements. The database is reached through the connection,
 * database or TMDAlmacen that the caller passes in, and nothing but constants is kept between
 * calls. Lists of versions, control ranges and locations are split by LineasMemo. A movement goes
 * through DialogoMovimientoArticulo, which describes the form, LeerMovimientoArticulo, which
 * parses the answer, and GrabarMovimientoArticulo, which checks access and stores it. Problems
 * come back as lists of texts or in an Error string.
 */
#include "stock/ReglasArticulo.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/components/Transaccion.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/base/Reloj.h"
#include "platform/db/SqlCatalogue.h"
#include "platform/db/SqlConnection.h"
#include "stock/TMDAlmacen.h"

#include <QRegularExpression>

namespace
{
const QString kArticulo = QStringLiteral("ARTICULO");

// True only when the query ran and gave at least one row; a failed query counts as not found.
bool Existe(TSqlConnection& c, const QString& Sql, const QVariant& Valor)
{
    const TSqlResult r = c.Execute(Sql, {Valor});
    return r.ok && !r.rows.isEmpty();
}

// The key column a table's copy replaces with the new code.
QString ColumnaCodigo(const QString& Tabla)
{
    if (Tabla == kArticulo)
        return QStringLiteral("Codigo");
    // GRANTAB rows are told apart by NombreTabla, so the article code sits in ClaveTabla and a
    // query on it must filter on both columns.
    if (Tabla == QLatin1String("GRANTAB"))
        return QStringLiteral("ClaveTabla");
    return QStringLiteral("CodigoArticulo");
}

// Catalogue names are plain identifiers; anything else would not be a column of ours.
bool EsIdentificador(const QString& Nombre)
{
    // DuplicarArticulo pastes these names into the SQL text, because a bound parameter cannot
    // stand for a column name.
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return re.match(Nombre).hasMatch();
}
} // namespace

// ---- checks ----

QStringList LineasMemo(const QString& Texto)
{
    // Splitting an empty string would give one empty line, which would then count as a blank
    // version.
    if (Texto.isEmpty())
        return {};
    QString t = Texto;
    // The pair has to be replaced before the lone CR, or each CRLF would turn into two line
    // breaks. "A", CRLF, "B", CRLF splits into A, B and an empty piece, and the last piece is then
    // dropped.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lineas = t.split(QLatin1Char('\n'));
    // A final line break ends the last line, it does not start another.
    if (t.endsWith(QLatin1Char('\n')))
        lineas.removeLast();
    return lineas;
}

// Gives the first line longer than 20 characters. An empty result can only mean that there is
// none, since a line that is returned has at least 21.
QString VersionDemasiadoLarga(const QString& OtrasVersiones)
{
    for (const QString& l : LineasMemo(OtrasVersiones))
        if (l.size() > 20)
            return l;
    return {};
}

// Rebuilds the text from its lines, so mixed line breaks all come out as CRLF. An empty list plus
// a blank version gives a lone CRLF, which LineasMemo reads back as one blank line.
QString AgregarVersion(const QString& OtrasVersiones, const QString& Version)
{
    QStringList lineas = LineasMemo(OtrasVersiones);
    lineas << Version;
    // Every line ends with its line break, so that a blank last version stays a line.
    return lineas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

// Completo is written only on success. Lengths 7 and 12 are bodies that still need their check
// digit; 8 and 13 already carry one, which must match. For 1234567 the weighted sum from the right
// is 21+6+15+4+9+2+3 = 60, so the check digit is 0 and the result is 12345670.
bool CompletarCodigoEAN(const QString& Tecleado, QString& Completo)
{
    const QString t = Tecleado.trimmed();
    static const QRegularExpression digitos(QStringLiteral("^[0-9]+$"));
    if (!digitos.match(t).hasMatch())
        return false;
    const int n = t.size();
    if (n != 7 && n != 8 && n != 12 && n != 13)
        return false;
    const QString cuerpo = (n == 8 || n == 13) ? t.left(n - 1) : t;
    // Weights 3 and 1 from the right of the body.
    int suma = 0;
    for (int i = 0; i < cuerpo.size(); ++i) {
        // Counting from the right puts weight 3 on the last body digit whether the body has 7 or
        // 12 digits.
        const int d = cuerpo.at(cuerpo.size() - 1 - i).digitValue();
        suma += (i % 2 == 0) ? 3 * d : d;
    }
    // The outer modulo covers sums that are multiples of ten: 60 gives 10, which becomes 0, while
    // 57 gives 3 directly.
    const QChar control = QChar(u'0' + (10 - suma % 10) % 10);
    if ((n == 8 || n == 13) && t.back() != control)
        return false;
    Completo = cuerpo + control;
    return true;
}

// An empty Control runs all the checks; a control's name limits the run to that field. Each
// problem adds a warning, and an empty list means none was found. The record d can change on the
// way: a version may be added to OtrasVersiones, and the EAN code may be replaced by its completed
// form.
QStringList ValidarDatosArticulo(TSqlConnection& c, TDatosArticulo& d, const QString& Control,
                                 const TEntornoValidacionArticulo& e)
{
    QStringList avisos;
    const auto toca = [&Control](const char* nombre) {
        return Control.isEmpty() || Control == QLatin1String(nombre);
    };
    // Done only on a full check, and before the length test further down, so that test also sees a
    // version added here. A blank version is added too, unless the ExcluirVersionVacia callback is
    // set and returns true.
    if (Control.isEmpty() && e.ControlVersion &&
        !LineasMemo(d.OtrasVersiones).contains(d.Version)) {
        if (!d.Version.isEmpty())
            d.OtrasVersiones = AgregarVersion(d.OtrasVersiones, d.Version);
        else if (!(e.ExcluirVersionVacia && e.ExcluirVersionVacia()))
            d.OtrasVersiones = AgregarVersion(d.OtrasVersiones, {});
    }
    // Zero stands for no customer and is not looked up; the supplier below follows the same rule.
    if (toca("EditCodigoCliente") && d.CodigoCliente != 0 &&
        !Existe(c, QStringLiteral("SELECT Codigo FROM CLIENTE WHERE Codigo = ?"), d.CodigoCliente))
        avisos << QStringLiteral("¡No existe el Cliente %1!").arg(d.CodigoCliente);
    if (toca("EditCodigoProveedor") && d.CodigoProveedor != 0 &&
        !Existe(c, QStringLiteral("SELECT Codigo FROM PROVEEDR WHERE Codigo = ?"),
                d.CodigoProveedor))
        avisos << QStringLiteral("¡No existe el Proveedor %1!").arg(d.CodigoProveedor);
    // An account that exists but is shorter than DigitosCuentas is taken for a group. With
    // DigitosCuentas at 9, account 700 is found and still refused. A value of zero or less turns
    // the length test off.
    const auto cuenta = [&](const QString& Cuenta, const QString& Nombre) {
        if (Cuenta.isEmpty())
            return;
        if (!Existe(c, QStringLiteral("SELECT Codigo FROM CUENTA WHERE Codigo = ?"), Cuenta))
            avisos << QStringLiteral("¡No existe la Cuenta de %1 %2!").arg(Nombre, Cuenta);
        else if (e.DigitosCuentas > 0 && Cuenta.size() < e.DigitosCuentas)
            avisos << QStringLiteral("¡No puede asignarse un Grupo como Cuenta de %1!").arg(Nombre);
    };
    if (toca("EditCuentaVentas"))
        cuenta(d.CuentaVentas, QStringLiteral("Ventas"));
    if (toca("EditCuentaCompras"))
        cuenta(d.CuentaCompras, QStringLiteral("Compras"));
    // The field holds one code per line. Blank lines are skipped and the lookup uses the trimmed
    // code, while the warning shows the line as typed.
    if (toca("EditCodigoGama"))
        for (const QString& linea : LineasMemo(d.CodigoGama))
            if (!linea.trimmed().isEmpty() &&
                !Existe(c, QStringLiteral("SELECT Codigo FROM GCNTROL WHERE Codigo = ?"),
                        linea.trimmed()))
                avisos << QStringLiteral("¡No existe la Gama de Control %1!").arg(linea);
    // With CalcularCodigoEAN off, the code stays as typed and is not checked. When it is on, the
    // trimmed and completed code goes back into d.
    if (toca("EditCodigoEAN") && !d.CodigoEAN.isEmpty() && e.CalcularCodigoEAN) {
        QString completo;
        if (CompletarCodigoEAN(d.CodigoEAN, completo))
            d.CodigoEAN = completo;
        else
            avisos << QStringLiteral("El código EAN introducido no es válido");
    }
    if (toca("EditOtrasVersiones") && !VersionDemasiadoLarga(d.OtrasVersiones).isEmpty())
        avisos << QStringLiteral("¡La versión supera el número de dígitos máximo (20)!");
    return avisos;
}

// ---- deletion and duplication ----

bool EliminarDatosAsociadosArticulo(TSqlConnection& c, const QString& Codigo)
{
    // Each statement has exactly one placeholder, because the loop binds the same single code to
    // all of them. Without the NombreTabla condition, GRANTAB rows of another table with the same
    // key would be deleted too.
    const QString sentencias[] = {
        QStringLiteral("DELETE FROM GRANTAB WHERE NombreTabla = 'ARTICULO' AND ClaveTabla = ?"),
        QStringLiteral("DELETE FROM ALMACEN WHERE CodigoArticulo = ?"),
        QStringLiteral("DELETE FROM TARIFA WHERE CodigoArticulo = ?"),
        QStringLiteral("DELETE FROM DESARTIC WHERE CodigoArticulo = ?")};
    // Stops at the first failure, so the connection's last error still belongs to it when
    // EliminarArticulo reads it. Deletes already done are not undone here; that is a matter for
    // the caller's transaction.
    for (const QString& s : sentencias)
        if (!c.Execute(s, {Codigo}).ok)
            return false;
    return true;
}

// The article row goes last, after its dependent rows and those that Modulo removes. A null Modulo
// skips that middle step; a null Database gives false and leaves Error as it was.
bool EliminarArticulo(TXOQDatabase* Database, TModuloDatos* Modulo, const QString& Codigo,
                      QString& Error)
{
    if (!Database)
        return false;
    TSqlConnection& c = Database->Conexion();
    try {
        // Error is captured by reference, so a failing step can set its text before it leaves the
        // lambda. The returned bool is the outcome handed to EnTransaccion.
        return EnTransaccion(Database, [&] {
            if (!EliminarDatosAsociadosArticulo(c, Codigo)) {
                Error = c.LastError();
                return false;
            }
            if (Modulo && !Modulo->EliminarRegistrosAsociados(kArticulo, Codigo)) {
                Error = QStringLiteral("satélites");
                return false;
            }
            const TSqlResult r =
                c.Execute(QStringLiteral("DELETE FROM ARTICULO WHERE Codigo = ?"), {Codigo});
            Error = r.error;
            return r.ok;
        });
    } catch (const std::exception& ex) {
        // An exception ends in the same false and Error as a failed statement, so the caller
        // handles one form of failure.
        Error = QString::fromUtf8(ex.what());
        return false;
    }
}

const QStringList& TablasDuplicacionArticulo()
{
    // ARTICULO comes first, so the new article is inserted before the rows that refer to it. A
    // table added here must also get the right key from ColumnaCodigo, which falls back to
    // CodigoArticulo.
    static const QStringList tablas{kArticulo,
                                    QStringLiteral("DESARTIC"),
                                    QStringLiteral("ALMACEN"),
                                    QStringLiteral("TARIFA"),
                                    QStringLiteral("EQVARTIC"),
                                    QStringLiteral("ECOARTIC"),
                                    QStringLiteral("GRANTAB")};
    return tablas;
}

// Copies each table with a single INSERT from a SELECT, so the rows never pass through the
// program. It starts no transaction and goes on after a failure: a list that is not empty names
// the tables that failed, and others may have been copied.
QStringList DuplicarArticulo(TSqlConnection& c, const QString& Codigo, const QString& NuevoCodigo)
{
    QStringList fallos;
    std::unique_ptr<TSqlCatalogue> catalogo = TSqlCatalogue::Create(c);
    for (const QString& tabla : TablasDuplicacionArticulo()) {
        const QString clave = ColumnaCodigo(tabla);
        QStringList columnas, seleccion;
        bool valido = true;
        // Reading the columns from the catalogue means that a column added to a table is copied
        // with no change here. The key is compared without regard to case, since a database may
        // report names in a different case.
        for (const TSqlColumnInfo& col : catalogo->Columns(tabla)) {
            valido = valido && EsIdentificador(col.name);
            columnas << col.name;
            seleccion << (col.name.compare(clave, Qt::CaseInsensitive) == 0 ? QStringLiteral("?")
                                                                            : col.name);
        }
        if (columnas.isEmpty() || !valido) {
            fallos << tabla + QStringLiteral(": no se pudieron leer sus columnas");
            continue;
        }
        // For TARIFA with columns CodigoArticulo and NumeroTarifa, this gives INSERT INTO
        // TARIFA(CodigoArticulo,NumeroTarifa) SELECT ?,NumeroTarifa FROM TARIFA WHERE
        // CodigoArticulo = ?.
        QString sql = QStringLiteral("INSERT INTO %1(%2) SELECT %3 FROM %1 WHERE %4 = ?")
                          .arg(tabla, columnas.join(QLatin1Char(',')),
                               seleccion.join(QLatin1Char(',')), clave);
        if (tabla == QLatin1String("GRANTAB"))
            sql += QStringLiteral(" AND NombreTabla = 'ARTICULO'");
        // The order of the values matters: the new code fills the placeholder in the SELECT list,
        // the old one the placeholder in WHERE.
        const TSqlResult r = c.Execute(sql, {NuevoCodigo, Codigo});
        if (!r.ok)
            fallos << tabla + QStringLiteral(": ") + r.error;
    }
    return fallos;
}

int SiguienteNumeroTarifa(TSqlConnection& c, const QString& Codigo)
{
    const TSqlResult r = c.Execute(
        QStringLiteral("SELECT MAX(NumeroTarifa) FROM TARIFA WHERE CodigoArticulo = ?"), {Codigo});
    // MAX over no rows is NULL, which reads as 0, so the first rate gets number 1. With rates 1
    // and 4 the result is 5; gaps are not filled.
    return (r.ok && !r.rows.isEmpty() ? r.rows[0][0].toInt() : 0) + 1;
}

// ---- stock figures ----

TPanelesStock CalcularPanelesStock(const TCifrasStock& k, bool HayCompra, bool HayVenta,
                                   const QString& UdAltVentaEnPedido,
                                   const TConversorCantidad& Convertir)
{
    // The figures arrive in mixed units: PendienteRecibir in the purchase unit when there is one,
    // PendienteEnviar possibly in the sales unit, the rest in the measure unit. Those two are
    // brought to the measure unit first, and the other columns start from there. If a purchase
    // unit holds 12, a PendienteRecibir of 5 gives Medida 60 and Compra 5.
    TPanelesStock p;
    p.HayCompra = HayCompra;
    p.HayVenta = HayVenta;
    // Any text other than "NO", an empty one included, means that PendienteEnviar is in the sales
    // unit, provided there is one.
    const bool enviarEnVenta = HayVenta && UdAltVentaEnPedido != QLatin1String("NO");
    const double em =
        enviarEnVenta ? Convertir(k.PendienteEnviar, QStringLiteral("VentaAMedida")) : k.PendienteEnviar;
    const double rm =
        HayCompra ? Convertir(k.PendienteRecibir, QStringLiteral("CompraAMedida")) : k.PendienteRecibir;
    p.PendienteEnviar.Medida = em;
    p.PendienteRecibir.Medida = rm;
    p.PendienteFabricacion.Medida = k.PendienteFabricacion;
    p.ReservadoFabricacion.Medida = k.ReservadoFabricacion;
    p.Disponible.Medida = k.Disponible;
    if (HayCompra) {
        const QString m = QStringLiteral("MedidaACompra");
        p.PendienteEnviar.Compra = Convertir(em, m);
        // Already in the purchase unit, so the original figure is used; converting it there and
        // back could add rounding differences.
        p.PendienteRecibir.Compra = k.PendienteRecibir;
        p.PendienteFabricacion.Compra = Convertir(k.PendienteFabricacion, m);
        p.ReservadoFabricacion.Compra = Convertir(k.ReservadoFabricacion, m);
        p.Disponible.Compra = Convertir(k.Disponible, m);
    }
    if (HayVenta) {
        const QString m = QStringLiteral("MedidaAVenta");
        // If the figure came in the sales unit it is shown unchanged; otherwise it is in the
        // measure unit and needs converting.
        p.PendienteEnviar.Venta = enviarEnVenta ? k.PendienteEnviar : Convertir(k.PendienteEnviar, m);
        p.PendienteRecibir.Venta = Convertir(rm, m);
        p.PendienteFabricacion.Venta = Convertir(k.PendienteFabricacion, m);
        p.ReservadoFabricacion.Venta = Convertir(k.ReservadoFabricacion, m);
        p.Disponible.Venta = Convertir(k.Disponible, m);
    }
    return p;
}

// The figures are passed on unconverted, in the mixed units that CalcularPanelesStock expects.
TCifrasStock CifrasStockArticulo(TMDAlmacen& a, const QString& Codigo)
{
    TCifrasStock k;
    k.PendienteEnviar = a.CantidadPteEnviar(Codigo);
    k.PendienteRecibir = a.CantidadPteRecibir(Codigo);
    k.PendienteFabricacion = a.PendienteFabricacion(Codigo);
    k.ReservadoFabricacion = a.ReservadoFabricacion(Codigo);
    k.Disponible = a.Disponible(Codigo, {});
    return k;
}

// ---- movements ----

const QString kProgramaMovimientos = QStringLiteral("Introducción de Movimientos");

// Definiciones and Valores run in parallel, one value line per field in the same order. Only type
// "EC" asks for supplier and document; the options decide on warehouse, location, lot and version.
TDialogoMovimiento DialogoMovimientoArticulo(const QString& Tipo, const TOpcionesAlmacen& o,
                                             const QString& PrecioInicial, int CodigoProveedor)
{
    const bool ec = Tipo == QLatin1String("EC");
    TDialogoMovimiento d;
    d.Titulo = ec ? QStringLiteral("Cumplimentar Entrada de Compras")
                  : QStringLiteral("Cumplimentar Movimiento de Inventario");
    QStringList def, val;
    // Adding to both lists in one place keeps them in step: a field left out takes its value line
    // with it.
    const auto campo = [&](bool presente, const char* definicion, const QString& valor) {
        if (presente) {
            def << QString::fromLatin1(definicion);
            val << valor;
        }
    };
    campo(o.Almacenes, "CodigoAlmacen,ftString,8,,NALMACEN;", {});
    campo(true, "Cantidad,ftFloat,0;", {});
    campo(true, "Precio,ftFloat,0;", PrecioInicial);
    campo(ec, "CodigoProveedor,ftInteger,0,,PROVEEDR;", QString::number(CodigoProveedor));
    campo(ec, "NumeroDocumento,ftInteger,0;", {});
    campo(ec, "LineaDocumento,ftSmallInt,0;", {});
    campo(o.Ubicaciones, "Ubicacion,ftString,20;", {});
    campo(o.Lotes, "NumeroLote,ftString,30;", {});
    campo(o.Lotes, "FechaCaducidad,ftDateTime,0;", {});
    campo(o.Versiones, "Version,ftString,6;", {});
    // This definition has no closing semicolon because it ends the list. It is present in all
    // cases, so new fields belong above it.
    campo(true, "Observaciones,ftString,30", {});
    d.Definiciones = def.join(QString());
    d.Valores = val.join(QStringLiteral("\r\n"));
    return d;
}

TMovimientoArticulo LeerMovimientoArticulo(const QString& Respuesta, int DecimalesMoneda)
{
    TMovimientoArticulo m;
    // The names looked up here must match the field names in DialogoMovimientoArticulo, or the
    // typed value would not be found.
    const auto v = [&Respuesta](const char* n) { return ValorClave(QString::fromLatin1(n), Respuesta); };
    m.CodigoCuenta = v("CodigoProveedor").trimmed().toInt();
    m.Cantidad = TextoANumero(v("Cantidad"));
    const double precio = TextoANumero(v("Precio"));
    m.Precio = TImporte::DeDouble(precio);
    // The amount is worked out from the typed price, not from the one already turned into
    // TImporte, and rounded once at the end. With 2 decimals, 3 at 0.333 gives 0.999, which is
    // stored as 1.00.
    m.Importe = TImporte::DeDouble(Redondear(DecimalesMoneda, m.Cantidad * precio));
    m.NumeroDocumento = v("NumeroDocumento").trimmed().toInt();
    m.LineaDocumento = v("LineaDocumento").trimmed().toInt();
    m.NumeroLote = v("NumeroLote");
    m.Version = v("Version");
    m.Observaciones = v("Observaciones");
    m.Ubicacion = v("Ubicacion");
    m.CodigoAlmacen = v("CodigoAlmacen");
    // Typed as a date (day, month, year), not as a number.
    const QString caducidad = v("FechaCaducidad").trimmed();
    m.FechaCaducidad = TextoAFechaHora(caducidad);
    return m;
}

bool GrabarMovimientoArticulo(TMDAlmacen& a, TModuloDatos* Modulo, const QString& Usuario,
                              const QString& Codigo, const QString& Tipo,
                              const TMovimientoArticulo& m, const QDateTime& Ahora,
                              int& NumeroMovimiento, QString& Error)
{
    NumeroMovimiento = 0;
    // Access is checked before anything is written, and a null Modulo counts as no access. The
    // program name is the lookup key, so changing its text would change which right is asked for.
    if (!Modulo || Modulo->TipoAccesoPrograma(Usuario, kProgramaMovimientos) != QLatin1String("Total")) {
        Error = QStringLiteral("¡Ud. no tiene autorización para introducir movimientos!");
        return false;
    }
    const QDateTime dia(Ahora.date(), QTime(0, 0));
    // Date and time are stored apart: dia is the day at midnight, hora the time on a fixed day.
    // Milliseconds are dropped, so 14:30:15.250 is kept as 14:30:15.
    const QDateTime hora(QDate(1899, 12, 30), QTime(Ahora.time().hour(), Ahora.time().minute(),
                                                    Ahora.time().second()));
    QString motivo;
    // Success takes both a true result and a positive movement number; anything else ends in the
    // error below, with the reason appended.
    if (a.InsertarMovimiento(Codigo, dia, hora, Tipo, m.CodigoCuenta, m.CodigoAlmacen, m.Cantidad,
                             m.Precio, m.Importe, m.NumeroDocumento, m.LineaDocumento, m.NumeroLote,
                             m.FechaCaducidad, m.Version, m.Observaciones, m.Ubicacion, {},
                             NumeroMovimiento, motivo) &&
        NumeroMovimiento > 0)
        return true;
    Error = QStringLiteral("¡No ha sido posible grabar el movimiento! ") + motivo;
    return false;
}

bool CambiarUbicacionLote(TMDAlmacen& a, const QString& Codigo, const QString& Lote,
                          const QString& Ubicacion, QString& Error)
{
    int numero = 0;
    // Called for the movement number it leaves in numero; the location it returns is not used. A
    // number still at 0 means that the lot has no entry movement.
    a.UbicacionLote(Codigo, Lote, numero);
    if (numero == 0) {
        Error = QStringLiteral("¡El Número de Lote/Serie no tiene movimiento de entrada!");
        return false;
    }
    const TSqlResult r =
        a.Conexion().Execute(QStringLiteral("SELECT Fecha, Hora, TipoMovimiento, CodigoCuenta, "
                                      "CodigoAlmacen, Cantidad, Precio, Importe, NumeroDocumento, "
                                      "LineaDocumento, NumeroLote, FechaCaducidad, Version, "
                                      "Observaciones FROM MOVIMTO WHERE Numero = ?"),
                       {numero});
    if (!r.ok || r.rows.isEmpty()) {
        Error = r.error;
        return false;
    }
    // The indexes follow the column order of the SELECT above, so a change to one needs the same
    // change to the other. The fields go back as they were read, and Ubicacion alone takes a new
    // value.
    const QVariantList& f = r.rows[0];
    int nuevo = 0;
    QString motivo;
    if (!a.ModificarMovimiento(numero, Codigo, f[0].toDateTime(), f[1].toDateTime(),
                               f[2].toString(), f[3].toInt(), f[4].toString(), f[5].toDouble(),
                               TImporte::DeDouble(f[6].toDouble()),
                               TImporte::DeDouble(f[7].toDouble()), f[8].toInt(), f[9].toInt(),
                               f[10].toString(), f[11].toDateTime(), f[12].toString(),
                               f[13].toString(), Ubicacion, nuevo, motivo)) {
        Error = motivo.isEmpty() ? QStringLiteral("¡No ha sido posible cambiar la ubicación!") : motivo;
        return false;
    }
    return true;
}

// ---- stock pages by lot, version, location and warehouse ----

QList<TFilaVersion> StockVersionesArticulo(TMDAlmacen& a, const QString& Codigo,
                                           const QString& OtrasVersiones)
{
    QList<TFilaVersion> filas;
    for (const QString& linea : LineasMemo(OtrasVersiones)) {
        TFilaVersion f;
        f.Version = linea;
        f.Vacia = linea.trimmed().isEmpty();
        // Blank lines keep their row, marked Vacia, but no stock is asked for them.
        if (!f.Vacia)
            f.Existencias = a.StockVersion(Codigo, linea);
        filas.append(f);
    }
    return filas;
}

QList<TFilaUbicacion> UbicacionesArticulo(TMDAlmacen& a, const QString& Codigo)
{
    QList<TFilaUbicacion> filas;
    if (Codigo.isEmpty())
        return filas;
    // The calculation starts at the last inventory up to today; without one, the parameter text
    // stays empty and sets no starting date.
    const QDate inventario = a.FechaUltimoInventario(Codigo, Reloj::Hoy());
    const QString parametros = inventario.isValid()
                                   ? QStringLiteral("DesdeFecha=") + inventario.toString(QStringLiteral("dd/MM/yyyy"))
                                   : QString();
    QHash<QString, QString> nombres;
    const TSqlResult r = a.Conexion().Execute(QStringLiteral("SELECT Codigo, Nombre FROM NALMACEN"));
    for (const QVector<QVariant>& f : r.rows)
        nombres.insert(f[0].toString(), f[1].toString());
    // Lines "location|warehouse|lot|version|stock|", only places with stock.
    for (const QString& linea : LineasMemo(a.CalculaUbicacionesArticulo(Codigo, parametros))) {
        // The closing bar gives a sixth, empty piece: "A1|01|L7||12|" has location A1, warehouse
        // 01, lot L7, no version and stock 12. Lines with fewer than five pieces are skipped.
        const QStringList p = linea.split(QLatin1Char('|'));
        if (p.size() < 5)
            continue;
        TFilaUbicacion f;
        f.Ubicacion = p[0];
        f.CodigoAlmacen = p[1];
        f.NombreAlmacen = nombres.value(p[1]);
        f.NumeroLote = p[2];
        f.Version = p[3];
        f.Existencias = TextoANumero(p[4]);
        filas.append(f);
    }
    return filas;
}

// Builds a grid with warehouses as rows and lots as columns. The lot list has to be final before
// the rows are filled, because StockLotes matches Lotes by position alone.
TStockAlmacenLote StockAlmacenLoteArticulo(TMDAlmacen& a, const QString& Codigo)
{
    TStockAlmacenLote t;
    TSqlConnection& c = a.Conexion();
    const QDate inventario = a.FechaUltimoInventario(Codigo, Reloj::Hoy());
    QString sql = QStringLiteral("SELECT DISTINCT CodigoAlmacen, NumeroLote FROM MOVIMTO WHERE "
                                 "CodigoArticulo = ? AND NumeroLote IS NOT NULL AND NumeroLote <> ''");
    QVariantList v{Codigo};
    if (inventario.isValid()) {
        sql += QStringLiteral(" AND Fecha >= ?");
        v << QDateTime(inventario, QTime(0, 0));
    }
    const TSqlResult lotes = c.Execute(sql, v);
    QHash<QString, double> celdas; // "warehouse|lot" -> stock
    for (const QVector<QVariant>& f : lotes.rows) {
        const QString almacen = f[0].toString(), lote = f[1].toString();
        const double stock = a.StockAlmacenLote(Codigo, almacen, lote);
        celdas.insert(almacen + QLatin1Char('|') + lote, stock);
        // A lot gets a column if at least one warehouse has stock of it, negative stock included.
        // The query returns a lot once per warehouse, so the contains test prevents repeated
        // columns.
        if (stock != 0 && !t.Lotes.contains(lote))
            t.Lotes << lote;
    }
    // The order is that of text, so lot "10" comes before lot "9".
    std::sort(t.Lotes.begin(), t.Lotes.end());
    const TSqlResult almacenes = c.Execute(
        QStringLiteral("SELECT NA.Codigo, NA.Nombre FROM NALMACEN NA INNER JOIN ALMACEN A ON "
                       "A.CodigoAlmacen = NA.Codigo AND A.CodigoArticulo = ? ORDER BY NA.Codigo"),
        {Codigo});
    for (const QVector<QVariant>& f : almacenes.rows) {
        TStockAlmacenLote::TFila fila;
        fila.Codigo = f[0].toString();
        fila.Nombre = f[1].toString();
        fila.StockAlmacen = a.StockAlmacen(Codigo, fila.Codigo);
        // A pair without movements is not in the hash and yields 0, so each row has as many
        // figures as there are lots.
        for (const QString& lote : std::as_const(t.Lotes))
            fila.StockLotes << celdas.value(fila.Codigo + QLatin1Char('|') + lote);
        t.Filas.append(fila);
    }
    return t;
}

// Builds name=value lines separated by CRLF. An invalid inventory date leaves DesdeFecha empty but
// keeps its line. ConNegativos adds a stock range whose lower limit is far below zero, so negative
// stock falls inside it.
QString ParametrosLotesArticulo(const QDate& FechaInventario, const QDate& Hoy, bool ConNegativos)
{
    const QString formato = QStringLiteral("dd/MM/yyyy");
    QString p = QStringLiteral("DesdeFecha=") +
                (FechaInventario.isValid() ? FechaInventario.toString(formato) : QString()) +
                QStringLiteral("\r\nHastaFecha=") + Hoy.toString(formato);
    if (ConNegativos)
        p += QStringLiteral("\r\nDesdeStock=-999999999\r\nHastaStock=999999999");
    return p;
}
