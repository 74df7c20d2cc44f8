/*
 * Sets up the shared third-party specification window for suppliers: a definition gives the base
 * class its tables, fields, limits and messages, and CrearPaginas lays out the General page and
 * the ranges.
 */
#include "purchasing/orders/windows/TfCCOMEPRA.h"

#include "core/data/components/TXOQDataSource.h"
#include "core/dialogs/masters/FichaMaestro.h"
#include "platform/ui/ControlesDatos.h"

namespace
{
// A free function because the base constructor takes the definition as its argument, before any
// member of this class exists.
TDefinicionEspecificacionTercero DefinicionEspecificacionProveedor()
{
    TDefinicionEspecificacionTercero d;
    d.Clase = QStringLiteral("TfCCOMEPRA");
    d.Tabla = QStringLiteral("PROVARTI");
    d.TablaRangos = QStringLiteral("PROVARTR");
    d.TablaTercero = QStringLiteral("PROVEEDR");
    d.CampoTercero = QStringLiteral("CodigoProveedor");
    d.EtiquetaTercero = QStringLiteral("Código Proveedor");
    // The message below repeats this maximum in words, so the two must change together.
    d.MaximoTercero = 999999999;
    d.FueraDeRangoTercero = QStringLiteral("¡ El valor debe estar entre 1 y 999999999 !");
    d.NoExisteTercero = QStringLiteral("¡No existe el Proveedor!");
    d.NoExisteArticulo = QStringLiteral("¡No existe el Artículo!");
    d.CampoPrecio = QStringLiteral("PrecioCompra");
    d.NombrePrecio = QStringLiteral("compra");
    d.CampoCuenta = QStringLiteral("CuentaCompras");
    d.CuentaIncorrecta = QStringLiteral("El número de dígitos de la Cuenta de Compras es incorrecto");
    d.Textos = {QStringLiteral("Maestro de Especificaciones Proveedor-Artículo"),
                QStringLiteral("¡Imposible modificar el registro!. Es posible que esté siendo modificado por otro usuario."),
                QStringLiteral("¡ Este registro ya existe !"),
                QStringLiteral("¡ El registro no ha sido grabado !"),
                QStringLiteral("¿ Está seguro de querer eliminar el registro ?"),
                QStringLiteral("¡ Este registro no puede eliminarse !")};
    return d;
}
} // namespace

TfCCOMEPRA::TfCCOMEPRA(QWidget* parent)
    : TfEspecificacionTercero(DefinicionEspecificacionProveedor(), parent)
{
    SetName(QStringLiteral("fCCOMEPRA"));
    // Started from this constructor, where virtual calls already reach this class's CrearPaginas;
    // during the base constructor they would not.
    Construir();
}

void TfCCOMEPRA::CrearPaginas(TPageControl* Paginas)
{
    TConstructorFicha f(Paginas, DataSource1);
    General = f.Pagina(QStringLiteral("General"), QStringLiteral("General"),
                       {{"CodigoAlternativo", "Código Alternativo"},
                        {"Descripcion", "Descripción"},
                        {"DescripcionAmpliada", "Descripción Ampliada", TTipoCampoFicha::Memo},
                        {"PrecioCompra", "Precio Compra"},
                        {"DtoLinea1", "%-Dto 1"},
                        {"DtoLinea2", "%-Dto 2"},
                        {"DtoLinea3", "%-Dto 3"},
                        {"CuentaCompras", "Cuenta Compras"},
                        {"NumeroPlano", "Número Plano"}});
    // Found by field name among the controls Pagina has just made, so it has to follow that call.
    // The result is null if the field is missing from the list or its control is not a TDBEdit.
    EditCuenta = qobject_cast<TDBEdit*>(f.Controles().value(QStringLiteral("CuentaCompras")));
    CrearRangos(true);
}
