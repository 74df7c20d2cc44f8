#include "sales/deliverynotes/TfFACTECLA.h"

#include "core/data/components/TXOQTable.h"
#include "core/dialogs/DialogosRegistro.h"
#include "core/data/components/TXOQDataSource.h"
#include "core/dialogs/masters/FichaMaestro.h"
#include "platform/ui/Controles.h"
#include "platform/ui/ControlesDatos.h"

namespace
{
TDefinicionEspecificacionTercero DefinicionEspecificacionCliente()
{
    TDefinicionEspecificacionTercero d;
    d.Clase = QStringLiteral("TfFACTECLA");
    d.Tabla = QStringLiteral("CLIEARTI");
    d.TablaRangos = QStringLiteral("CLIEARTR");
    d.TablaTercero = QStringLiteral("CLIENTE");
    d.CampoTercero = QStringLiteral("CodigoCliente");
    d.EtiquetaTercero = QStringLiteral("Código Cliente");
    d.MaximoTercero = 9999999999LL;
    d.FueraDeRangoTercero = QStringLiteral("¡ El valor debe estar entre 1 y 9999999999 !");
    d.NoExisteTercero = QStringLiteral("No existe el Cliente");
    d.NoExisteArticulo = QStringLiteral("No existe el Articulo");
    d.CampoPrecio = QStringLiteral("PrecioVenta");
    d.NombrePrecio = QStringLiteral("venta");
    d.CampoCuenta = QStringLiteral("CuentaVentas");
    d.CuentaIncorrecta = QStringLiteral("El número de dígitos de la Cuenta de Ventas es incorrecto");
    d.Textos = {QStringLiteral("Maestro de Especificaciones Cliente-Artículo"),
                QStringLiteral("¡Imposible modificar el registro!. Es posible que esté siendo modificado por otro usuario."),
                QStringLiteral("¡ Este registro ya existe !"),
                QStringLiteral("¡ El registro no ha sido grabado !"),
                QStringLiteral("¿ Está seguro de querer eliminar el registro ?"),
                QStringLiteral("¡ Este registro no puede eliminarse !")};
    return d;
}
} // namespace

TfFACTECLA::TfFACTECLA(QWidget* parent)
    : TfEspecificacionTercero(DefinicionEspecificacionCliente(), parent)
{
    Construir();
}

void TfFACTECLA::CrearPaginas(TPageControl* Paginas)
{
    TConstructorFicha f(Paginas, DataSource1);
    General = f.Pagina(QStringLiteral("General"), QStringLiteral("General"),
                       {{"CodigoAlternativo", "Código Alternativo"},
                        {"Descripcion", "Descripción"},
                        {"DescripcionAmpliada", "Descripción Ampliada", TTipoCampoFicha::Memo},
                        {"PrecioVenta", "Precio Venta"},
                        {"DtoLinea1", "Descuentos de Línea"},
                        {"DtoLinea2", ""},
                        {"DtoLinea3", ""},
                        {"CuentaVentas", "Cuenta Ventas"},
                        {"NumeroPlano", "Número Plano"},
                        {"Version", "Versión Actual"},
                        {"VersionAlternativa", "Versión Alternativa"},
                        {"Comision", "Comisión"},
                        {"EmitirCertificadoCalidad", "Emitir Certificado de Calidad", TTipoCampoFicha::Lista, "SI|NO"}});
    for (const auto& [campo, titulo] : {std::pair{"RangosPorLoteOptimo", "Rangos por lote óptimo"},
                                        std::pair{"EsPrecioNeto", "Es Precio Neto"}}) {
        auto* check = new TDBCheckBox(General, QString::fromUtf8(titulo));
        check->SetName(QStringLiteral("Edit") + QString::fromLatin1(campo));
        check->ValueChecked = QStringLiteral("SI");
        check->ValueUnchecked = QStringLiteral("NO");
        check->SetDataSource(DataSource1);
        check->SetDataField(QString::fromLatin1(campo));
        f.Agregar(General, {}, check);
    }
    CrearRangos(true);
    Empaque = f.Pagina(QStringLiteral("Empaque"), QStringLiteral("Empaque"),
                       {{"CodigoEnvase", "Envase Habitual"},
                        {"CodigoEnvaseContenedor", "Envase Contenedor"},
                        {"CantidadPorEnvase", "Cantidad por Envase"},
                        {"CantidadEnvasesContenedor", "Envases por Contenedor"},
                        {"InstruccionesEmbalaje", "Instrucciones Empaque", TTipoCampoFicha::Memo},
                        {"ConfiguracionEDI", "Configuración EDI", TTipoCampoFicha::Memo}});
    EditCuenta = qobject_cast<TDBEdit*>(f.Controles().value(QStringLiteral("CuentaVentas")));
    EditConfiguracionEDI = qobject_cast<TDBMemo*>(f.Controles().value(QStringLiteral("ConfiguracionEDI")));
    EditConfiguracionEDI->setToolTip(QStringLiteral("Haga doble click o pulse F2 para cambiar la Configuración EDI"));
    EditConfiguracionEDI->OnDblClick = [this](QObject*) {
        try {
            if (Table1->State() == dsBrowse)
                Table1->Edit();
        } catch (const std::exception&) {
            return;
        }
        const QString r = EditarRegistroINI(QStringLiteral("NumeroLote=Sin Simbolo"),
                                            Table1->FieldByName(QStringLiteral("ConfiguracionEDI"))->AsString(),
                                            QStringLiteral("Instrucciones"), QStringLiteral("Campo;Valor"),
                                            QStringLiteral("NumeroLote=Sin Simbolo"));
        if (!r.isNull())
            Table1->FieldByName(QStringLiteral("ConfiguracionEDI"))->SetValue(r);
    };
}

QVariantMap TfFACTECLA::ValoresNuevaFila() const
{
    QVariantMap valores = TfEspecificacionTercero::ValoresNuevaFila();
    valores.insert(QStringLiteral("EmitirCertificadoCalidad"), QStringLiteral("NO"));
    valores.insert(QStringLiteral("RangosPorLoteOptimo"), QStringLiteral("NO"));
    valores.insert(QStringLiteral("EsPrecioNeto"), QStringLiteral("NO"));
    return valores;
}
