/*
 * Builds the record window's menu, switches its commands with the window's state and starts the
 * copy of records to other companies. CrearMenuFicha makes the items from one table and returns
 * them in a TMenuFicha; AplicarEstadoMenuFicha uses those pointers unchecked, so it needs a menu
 * filled there. Windows are found by class name in TRegistroClases: when the copy window is not
 * registered, its command is off and CopiarTablaAOtrasEmpresas returns without copying.
 */
#include "core/dialogs/masters/MenuFicha.h"

#include "core/data/components/SesionDatos.h"
#include "core/dialogs/TfGENECOPI.h"
#include "core/shell/framework/RegistroClases.h"
#include "core/shell/framework/TeclasEstandar.h"
#include "platform/ui/Controles.h"

#include <memory>

TMenuFicha CrearMenuFicha(QObject* Ventana, TMainMenu* Menu)
{
    TMenuFicha m;
    m.Ficha = new TMenuItem(Ventana, QStringLiteral("&Ficha"));
    m.Ficha->SetName(QStringLiteral("Ficha"));
    Menu->Items()->Add(m.Ficha);
    // The function keys reach these commands through the standard key handling of the form;
    // the menu only shows them.
    const struct {
        // Address of the member of m that receives the item, so a new command needs its member in
        // TMenuFicha as well as a row here.
        TMenuItem** item;
        const char* nombre;
        const char* texto;
        // The operation's name does not always follow the item's: Buscar runs Buscar1Click, and
        // CancelarEdicion1 runs pbCancelarClick.
        const char* operacion;
        // 0 for a command that shows no key.
        int tecla;
    } definiciones[] = {
        {&m.IrPanelControl1, "IrPanelControl1", "&Ir al Panel de Control", "IrPanelControl1Click",
         Qt::Key_F3},
        {&m.Agregar, "Agregar", "&Agregar", "AgregarClick", Qt::Key_F5},
        {&m.Eliminar1, "Eliminar1", "&Eliminar", "Eliminar1Click", Qt::Key_F6},
        {&m.EliminacionMultiple1, "EliminacionMultiple1", "Eliminación &Múltiple...",
         "EliminacionMultiple1Click", 0},
        {&m.Buscar, "Buscar", "&Buscar Registro...", "Buscar1Click", Qt::Key_F11},
        {&m.FiltrarRegistros1, "FiltrarRegistros1", "&Filtrar Registros...", "FiltrarRegistros1Click",
         Qt::Key_F12},
        {&m.CopiarRegistrosaOtrasEmpresas1, "CopiarRegistrosaOtrasEmpresas1",
         "Copiar &Registros a Otras Empresas...", "CopiarRegistrosaOtrasEmpresas1Click", 0},
        {&m.CancelarEdicion1, "CancelarEdicion1", "&Cancelar Edición", "pbCancelarClick",
         Qt::Key_Escape},
        {&m.ListadoProgramable1, "ListadoProgramable1", "Listado &Programable...",
         "ListadoProgramable1Click", 0},
        {&m.DocumentacionElectronica1, "DocumentacionElectronica1", "&Documentación Electrónica...",
         "DocumentacionElectronica1Click", 0},
        {&m.Cerrar1, "Cerrar1", "C&errar", "pbSalirClick", 0},
    };
    for (const auto& d : definiciones) {
        auto* item = new TMenuItem(Ventana, QString::fromUtf8(d.texto));
        item->SetName(QString::fromLatin1(d.nombre));
        if (d.tecla)
            item->SetTeclaMostrada(QKeySequence(d.tecla));
        // Copied out of the row because the table is gone by the time the item is clicked; the
        // pointer remains valid, as it addresses a string literal.
        const char* operacion = d.operacion;
        item->OnClick = [Ventana, operacion](QObject*) { InvocarOperacionUnaVez(Ventana, operacion); };
        m.Ficha->Add(item);
        *d.item = item;
    }
    return m;
}

bool VentanaDisponible(const QString& Clase)
{
    return TRegistroClases::Instance().TieneVentana(Clase);
}

void AplicarEstadoMenuFicha(const TMenuFicha& Menu, TEstadoMaestro Estado, bool ConModuloDatos)
{
    // These five are decided by item name, so the names given in CrearMenuFicha have to stay the
    // ones ComandoHabilitado is asked about.
    for (TMenuItem* item : {Menu.Agregar, Menu.Eliminar1, Menu.EliminacionMultiple1, Menu.CancelarEdicion1,
                            Menu.Cerrar1})
        item->SetEnabled(ComandoHabilitado(item->Name(), Estado));
    const bool consulta = Estado == TEstadoMaestro::Consulta;
    Menu.Buscar->SetEnabled(consulta && VentanaDisponible(QStringLiteral("TfGENEBUSQ")));
    Menu.FiltrarRegistros1->SetEnabled(consulta && VentanaDisponible(QStringLiteral("TfGENEFILT")));
    Menu.CopiarRegistrosaOtrasEmpresas1->SetEnabled(consulta && VentanaDisponible(QStringLiteral("TfGENECOPI")));
    // Does not depend on the state: during an insertion it stays on if its window is registered,
    // while the search, filter and copy commands are off.
    Menu.ListadoProgramable1->SetEnabled(VentanaDisponible(QStringLiteral("TfGENECPRO")));
    Menu.DocumentacionElectronica1->SetEnabled(consulta && ConModuloDatos);
}

void CopiarTablaAOtrasEmpresas(TXOQTable* Tabla, const QList<TXOQTable*>& Lineas,
                               const std::function<bool(const QString& BaseDatos)>& Limpieza,
                               const std::function<bool(int Empresa, const QString& Metodo)>& CopiaPropia)
{
    // Owned from the start, so the window is destroyed on every way out. The cast gives null both
    // for a window that was not created and for one of another class.
    std::unique_ptr<TForm> ventana(TRegistroClases::Instance().CrearVentana(QStringLiteral("TfGENECOPI"), nullptr));
    auto* copia = qobject_cast<TfGENECOPI*>(ventana.get());
    if (!copia)
        return;
    // Both callbacks have to be in place before either copy call below, which is where the work
    // starts.
    copia->LimpiezaDestino = Limpieza;
    copia->CopiaPropia = CopiaPropia;
    if (Lineas.isEmpty())
        copia->CopiarRegistrosAOtrasEmpresas(Tabla);
    else
        copia->CopiarRegistrosAOtrasEmpresasCabLin(Tabla, Lineas);
}

QString TablaDeOtraEmpresa(int Empresa, const QString& Tabla)
{
    // A name with a dot is taken to bring its own schema. For a database EMP2, "CLIENTES" becomes
    // "EMP2.dbo.CLIENTES" and "ventas.CLIENTES" becomes "EMP2.ventas.CLIENTES".
    return TSesionDatos::DatabaseNameEmpresa(Empresa) +
           (Tabla.contains(QLatin1Char('.')) ? QStringLiteral(".") : QStringLiteral(".dbo.")) + Tabla;
}
