// The article code behind a reference typed, scanned or received: the code itself, the
// alternative code, the EAN bar code, the drawing number, or the code a customer or supplier
// uses for it. Several articles may answer one reference: they are taken in a fixed order
// (exact code, alternative code, EAN, drawing number; then the lowest code), so that the same
// reference always gives the same article.
#include "stock/CodigoPropioArticulo.h"
#include "stock/EspecificacionesAlmacen.h"
#include "stock/TMDAlmacen.h"

#include "core/data/module/InteraccionDatos.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"

using namespace especificaciones;

namespace
{
// The partner tables of the customer and supplier variants.
struct TSocio
{
    QString Tabla;        // CLIENTE / PROVEEDR
    QString Especifica;   // CLIEARTI / PROVARTI
    QString CampoSocio;   // CodigoCliente / CodigoProveedor
};

const TSocio kCliente{QStringLiteral("CLIENTE"), QStringLiteral("CLIEARTI"), QStringLiteral("CodigoCliente")};
const TSocio kProveedor{QStringLiteral("PROVEEDR"), QStringLiteral("PROVARTI"),
                        QStringLiteral("CodigoProveedor")};
// Without a partner the user chooses one, and without a reference one of its specifications.
// A reference that is one specification's article code wins over another's own code.
bool ExisteCodigoSocioArticulo(TMDAlmacen& Almacen, const TSocio& socio, int Codigo,
                               const QString& CualquierCodigo, QString& CodigoArticulo)
{
    CodigoArticulo.clear();
    if (Codigo == 0) {
        const QVariant elegido = Almacen.BuscarRegistro(socio.Tabla, {});
        if (elegido.isNull() || elegido.toList().isEmpty())
            return false;
        Codigo = elegido.toList().value(0).toString().toInt();
        if (CualquierCodigo.isEmpty()) {
            const QVariant especifica = Almacen.BuscarRegistro(
                socio.Especifica, socio.CampoSocio + QLatin1Char('=') + QString::number(Codigo));
            CodigoArticulo = especifica.toList().value(1).toString();
            return true;
        }
    }
    {
        TEsperaDatos espera;
        // Only the two fixed table names of the partner kinds are written into the text.
        CodigoArticulo = ValorATexto(LeerValor(
            Almacen.Conexion(),
            QStringLiteral("SELECT TOP 1 CodigoArticulo FROM %1 WHERE %2 = ?"
                           " AND (CodigoArticulo = ? OR CodigoAlternativo = ?)"
                           " ORDER BY CASE WHEN CodigoArticulo = ? THEN 0 ELSE 1 END, CodigoArticulo")
                .arg(socio.Especifica, socio.CampoSocio),
            {Codigo, CualquierCodigo, CualquierCodigo, CualquierCodigo}));
    }
    if (CodigoArticulo.isEmpty())
        return Almacen.ExisteCodigoArticulo(CualquierCodigo, CodigoArticulo);
    return true;
}

// The second step's read, the code bound at each of its marks.
const QString kPorOtroCodigo = QStringLiteral("SELECT TOP 1 Codigo FROM ARTICULO"
                                              " WHERE CodigoAlternativo = ? OR CodigoEAN = ? OR NumeroPlano = ?"
                                              " ORDER BY CASE WHEN CodigoAlternativo = ? THEN 0"
                                              " WHEN CodigoEAN = ? THEN 1 ELSE 2 END, Codigo");

QVariantList ValoresPorOtroCodigo(const QString& CualquierCodigo)
{
    return QVariantList(kPorOtroCodigo.count(QLatin1Char('?')), CualquierCodigo);
}
} // namespace

QString LecturaCodigoPropioArticulo()
{
    return QStringLiteral("SELECT Codigo FROM ARTICULO WHERE Codigo = ?");
}

QString CodigoArticuloPorOtroCodigo(TSqlConnection& Conexion, const QString& CualquierCodigo)
{
    return ValorATexto(LeerValor(Conexion, kPorOtroCodigo, ValoresPorOtroCodigo(CualquierCodigo)));
}

QString LecturaCodigoArticulo()
{
    return QStringLiteral("COALESCE((%1), (%2))").arg(LecturaCodigoPropioArticulo(), kPorOtroCodigo);
}

QVariantList ValoresLecturaCodigoArticulo(const QString& CualquierCodigo)
{
    return QVariantList{CualquierCodigo} + ValoresPorOtroCodigo(CualquierCodigo);
}

bool TMDAlmacen::ExisteCodigoArticulo(const QString& CualquierCodigo, QString& CodigoArticulo)
{
    CodigoArticulo.clear();
    if (CualquierCodigo.isEmpty())
        return false;
    TSqlConnection& db = Conexion();
    CodigoArticulo = ValorATexto(LeerValor(db, LecturaCodigoPropioArticulo(), {CualquierCodigo}));
    if (CodigoArticulo.isEmpty())
        CodigoArticulo = CodigoArticuloPorOtroCodigo(db, CualquierCodigo);
    return !CodigoArticulo.isEmpty();
}

bool TMDAlmacen::ExisteCodigoClienteArticulo(int CodigoCliente, const QString& CualquierCodigo,
                                             QString& CodigoArticulo)
{
    if (CodigoClienteRecordado(CodigoCliente, CualquierCodigo)) {
        CodigoArticulo = CualquierCodigo;
        return true;
    }
    return ExisteCodigoSocioArticulo(*this, kCliente, CodigoCliente, CualquierCodigo, CodigoArticulo);
}

bool TMDAlmacen::ExisteCodigoProveedorArticulo(int CodigoProveedor, const QString& CualquierCodigo,
                                               QString& CodigoArticulo)
{
    return ExisteCodigoSocioArticulo(*this, kProveedor, CodigoProveedor, CualquierCodigo, CodigoArticulo);
}


QVariant TMDAlmacen::BuscarRegistro(const QString& Tabla, const QString& Filtro)
{
    if (Preguntas.BuscarRegistro)
        return Preguntas.BuscarRegistro(Tabla, Filtro);
    // The program's search window, through the hook its shared dialogs install.
    const auto& buscar = InteraccionDatos().BuscarRegistro;
    return buscar ? buscar(Tabla, Filtro) : QVariant();
}

QString TMDAlmacen::MantenimientoLista(const QString& Parametros, const QString& Valores)
{
    if (Preguntas.MantenimientoLista)
        return Preguntas.MantenimientoLista(Parametros, Valores);
    return ModuloDatos && ModuloDatos->MantenimientoLista
               ? ModuloDatos->MantenimientoLista(Parametros, Valores)
               : QString();
}
