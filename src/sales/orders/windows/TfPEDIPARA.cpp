/*
 * Edits the single row of order parameters on pages built from a table of control descriptions.
 * The constructor builds the controls, locks the point-of-sale memo and then opens the record. A
 * double click on that memo runs the key editor on its clear text and stores the protected text,
 * and ValidarAntesDeGrabar protects it again before a save.
 */
#include "sales/orders/windows/TfPEDIPARA.h"

#include "core/data/components/TXOQTable.h"
#include "core/dialogs/DialogosRegistro.h"
#include "platform/db/dataset/Field.h"
#include "platform/ui/ControlesDatos.h"
#include "sales/orders/ClavesTPVVirtual.h"
#include "sales/orders/ParametrosPedido.h"

#include <iterator>

namespace
{
using enum TTipoControlParametro;

const char* const kPaginaGeneralPedido = "General";
const char* const kPaginaCfgTPV = "Configuración TPV Virtual";
const char* const kPaginaErroresTPV = "Errores TPV Virtual";

// The first column must be one of the page constants above, and the second is the field name that
// Control and FieldByName look up. List choices are separated by a bar.
const TControlParametro kControlesPedido[] = {
    {kPaginaGeneralPedido, "Series", "Series", Lista, "SI|NO"},
    {kPaginaGeneralPedido, "SituacionPedido", "Situación Pedido por defecto", Lista,
     "Previsto|Pendiente|Terminado"},
    {kPaginaGeneralPedido, "CfgDescripcionPedido", "Descripción Impreso Pedido", Lista,
     "Descripcion|DescripcionAmpliada|Descripcion+DescripcionAmpliada"},
    {kPaginaGeneralPedido, "AgregarPrecioAEspec", "Agregar Precio a Especificaciones", Lista, "SI|NO"},
    {kPaginaCfgTPV, "CfgTPVVirtual", "", Memo},
    {kPaginaErroresTPV, "ErroresTPVVirtual", "", Memo},
};
} // namespace

TfPEDIPARA::TfPEDIPARA(QWidget* parent)
    : TVentanaParametros(parent, QStringLiteral("fPEDIPARA"),
                         QStringLiteral("Parámetros de Cartera de Pedidos"), QStringLiteral("dbo.PARAPEDI"))
{
    EditorINI = [](const QString& d, const QString& l, const QString& t, const QString& c,
                   const QString& o, const QString& p) {
        return EditarRegistroINI(d, l, t, c, o, p);
    };
    ConstruirPaginas(kControlesPedido, int(std::size(kControlesPedido)),
                     {QString::fromUtf8(kPaginaGeneralPedido), QString::fromUtf8(kPaginaCfgTPV),
                      QString::fromUtf8(kPaginaErroresTPV)});
    // The unchecked casts hold only while kControlesPedido declares both fields as Memo.
    EditCfgTPVVirtual = static_cast<TDBMemo*>(Control(QStringLiteral("CfgTPVVirtual")));
    EditErroresTPVVirtual = static_cast<TDBMemo*>(Control(QStringLiteral("ErroresTPVVirtual")));
    // Typed text would bypass the scrambling of the signing keys: the key editor is the way in.
    EditCfgTPVVirtual->setReadOnly(true);
    EditCfgTPVVirtual->OnDblClick = [this](QObject* s) { EditCfgTPVVirtualDblClick(s); };
    // Opened from this constructor, so virtual calls made on the way reach this class's overrides.
    AbrirRegistro();
    TerminarCreacion();
}

void TfPEDIPARA::CrearRegistroPorDefecto(TSqlConnection& Conexion)
{
    CrearParametrosPedidoSiVacio(Conexion);
}

void TfPEDIPARA::EditCfgTPVVirtualDblClick(QObject*)
{
    if (!PonerEnEdicion())
        return;
    TField* campo = Table1->FieldByName(QStringLiteral("CfgTPVVirtual"));
    // The editor gets the memo in clear, so its answer has to pass through MemoProtegido before it
    // is stored.
    const QString editadas =
        EditorINI(ClavesTPVVirtual::Plantilla().join(QStringLiteral("\r\n")),
                  ClavesTPVVirtual::MemoEnClaro(campo->AsString()), QStringLiteral("Opciones"),
                  QStringLiteral("Campo;Valor"), ClavesTPVVirtual::Opciones().join(QStringLiteral("\r\n")),
                  QStringLiteral("Accion=CancelacionEfectiva"));
    // A cancelled editor leaves the memo exactly as it was, keys of other uses included.
    if (editadas == QLatin1String("Cancelada"))
        return;
    QString protegido;
    // Writing only a different text keeps an unchanged memo from being assigned again.
    if (ClavesTPVVirtual::MemoProtegido(editadas, protegido) && protegido != campo->AsString())
        campo->SetAsString(protegido);
}

// A key stored in clear before the keys were protected is scrambled at this save.
bool TfPEDIPARA::ValidarAntesDeGrabar()
{
    if (!EnEdicion())
        return true;
    TField* campo = Table1->FieldByName(QStringLiteral("CfgTPVVirtual"));
    QString protegido;
    // A memo that cannot be protected refuses the save.
    if (!ClavesTPVVirtual::MemoProtegido(campo->AsString(), protegido))
        return false;
    if (protegido != campo->AsString())
        campo->SetAsString(protegido);
    return true;
}
