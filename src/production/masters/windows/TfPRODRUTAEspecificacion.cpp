// The routing master's PERT marks and the supplier-operation specification made from an
// external operation.
#include "production/masters/windows/TfPRODRUTA.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/components/TXOQTable.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/shell/framework/RegistroClases.h"
#include "platform/db/dataset/Field.h"
#include "production/masters/windows/EdicionFila.h"
#include "platform/ui/Controles.h"
#include "platform/ui/Form.h"
#include "production/masters/EspecificacionesOperacion.h"
#include "production/masters/windows/TRejillaRuta.h"
#include "sales/orders/FilasDocumentoVenta.h"

#include <QApplication>

namespace
{
// Indexed by the Tag of the PERT items, 0 to 2, in the order CrearMenuContextual creates them: Tag
// 2, forcing the next operation to finish, gives Sig:3.
const char* const kMarcasPERT[] = {"Ant:1", "Ant:3", "Sig:3"};
}

// The focused grid decides the row: operations or alternatives, and none elsewhere. The Tag is
// checked against 0 to 2 before it indexes the marks, and the row is put in edit before the field
// changes; nothing is posted here.
void TfPRODRUTA::AsignarOperacionPERTClick(QObject* Sender)
{
    auto* item = qobject_cast<TMenuItem*>(Sender);
    QWidget* foco = QApplication::focusWidget();
    TXOQTable* tabla = foco == DBGrid1 ? Table2 : foco == DBGrid3 ? Table4 : nullptr;
    if (!item || item->Tag < 0 || item->Tag > 2 || !PonerFilaEnEdicion(tabla))
        return;
    TField* campo = tabla->FieldByName(QStringLiteral("OperacionPERT"));
    QString texto, error;
    // A mark that would not fit is refused now: the post would fail and lose the row's edits.
    if (!TEspecificacionesOperacion::AgregarMarcaPERT(campo->AsString(), QLatin1String(kMarcasPERT[item->Tag]), texto,
                                                      error)) {
        MensajeAviso(error);
        return;
    }
    campo->SetValue(texto);
}

// Asks and checks in steps, any of which ends it with nothing written: an operation with a process
// code, the user's consent, a supplier that exists, the access right, and consent again when a
// specification is already there. After them it is written and shown.
void TfPRODRUTA::GenerarEspecificacionProveedorOperacionClick(QObject*)
{
    if (!Table2->Active() || Table2->IsEmpty())
        return;
    const QString proceso = Table2->FieldByName(QStringLiteral("CodigoProceso"))->AsString().trimmed();
    if (proceso.isEmpty())
        return;
    QString respuesta;
    if (MensajeConfirmacion(QStringLiteral("¿Realmente desea generar una Especificación para el  Proveedor de esta "
                                           "Operación?"),
                            QStringLiteral("NO"), respuesta) == QLatin1String("NO"))
        return;
    // The supplier is a number: "007" is supplier 7.
    bool numero = false;
    const qlonglong proveedor = proceso.toLongLong(&numero);
    TXOQDatabase* db = Table2->Database() ? Table2->Database() : SesionDatos()->Database;
    // Text that is no number, such as a centre code with letters, stops before the query runs; a
    // number without a row in PROVEEDR stops after it. Both end without a message.
    if (!numero ||
        ValorDocumentoVenta(db->Conexion(), QStringLiteral("SELECT Codigo FROM PROVEEDR WHERE Codigo = ?"), {proveedor})
            .isNull())
        return;
    if (ModuloDatos && !ModuloDatos->AccesoProgramaAutorizado(
                           CodigoUsuarioActivo, QStringLiteral("Maestro de Especificaciones Proveedor-Operación")))
        return;
    TEspecificacionesOperacion especificaciones(db);
    const TClaveRutaProduccion ruta = RutaActual();
    const TClaveEspecificacionOperacion clave{proveedor, ruta.CodigoArticulo, ruta.CodigoRuta,
                                              Table2->FieldByName(QStringLiteral("NumeroOperacion"))->AsInteger()};
    // Looked up once: it decides whether the second question is asked and is passed on to the
    // write.
    const bool existe = especificaciones.Existe(clave);
    if (existe && MensajeConfirmacion(QStringLiteral("La especificación para esta operación ya existe. ¿Desea "
                                                     "sustituirla por una nueva?"),
                                      QStringLiteral("NO"), respuesta) != QLatin1String("SI"))
        return;
    QVariantMap operacion;
    // These four fields travel to the specification as data; supplier, article, route and
    // operation number go in the key.
    for (const char* c : {"Descripcion", "DescripcionAmpliada", "Precio", "FactorConversionCompra"})
        operacion.insert(QLatin1String(c), Table2->FieldByName(QLatin1String(c))->Value());
    QString error;
    if (!especificaciones.GrabarDesdeRuta(clave, operacion, existe, error)) {
        MensajeAviso(QStringLiteral("¡No ha sido posible grabar el registro!. Motivo: ") + error);
        return;
    }
    // The specification is shown in its master, on its row, when the program has it.
    if (!TRegistroClases::Instance().TieneVentana(QStringLiteral("TfPRODEOPA")))
        return;
    TForm* ventana = TRegistroClases::Instance().CrearVentana(QStringLiteral("TfPRODEOPA"), nullptr);
    if (!ventana)
        return;
    ventana->show();
    // The row is looked for after the window is shown, and only if that window has an open table
    // named Table1.
    if (auto* tabla = ventana->findChild<TXOQTable*>(QStringLiteral("Table1")); tabla && tabla->Active())
        tabla->FindKey(clave.Valores());
}
