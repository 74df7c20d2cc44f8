#pragma once
// The "&Ficha" menu of a record window, shared by the master windows and the record windows
// that keep their own edit panel: its standard entries (each calls the window's operation of
// the same name, so the standard keys reach the same code), their enabling by the main
// table's state, and the copy of the window's rows to other companies.

#include "core/dialogs/masters/ReglasMaestro.h"

#include <QList>
#include <functional>

class QObject;
class TMainMenu;
class TMenuItem;
class TXOQTable;

struct TMenuFicha {
    TMenuItem* Ficha = nullptr;
    TMenuItem* IrPanelControl1 = nullptr;
    TMenuItem* Agregar = nullptr;
    TMenuItem* Eliminar1 = nullptr;
    TMenuItem* EliminacionMultiple1 = nullptr;
    TMenuItem* Buscar = nullptr;
    TMenuItem* FiltrarRegistros1 = nullptr;
    TMenuItem* CopiarRegistrosaOtrasEmpresas1 = nullptr;
    TMenuItem* CancelarEdicion1 = nullptr;
    TMenuItem* ListadoProgramable1 = nullptr;
    TMenuItem* DocumentacionElectronica1 = nullptr;
    TMenuItem* Cerrar1 = nullptr;
};

// Adds "&Ficha" with its entries to the window's main menu; the window owns the entries and
// publishes the operations they call ("AgregarClick", "Buscar1Click"...).
TMenuFicha CrearMenuFicha(QObject* Ventana, TMainMenu* Menu);
// Entries of the browse state off while a record is edited or added and the reverse; those
// served by windows that are not in the program stay off.
void AplicarEstadoMenuFicha(const TMenuFicha& Menu, TEstadoMaestro Estado, bool ConModuloDatos);
// Whether a window class is in the program.
bool VentanaDisponible(const QString& Clase);
// The copy dialog on the table's rows (with their line tables); Limpieza runs in each
// destination's transaction after the copy (false undoes that company). With CopiaPropia the
// window copies each chosen company itself (TfGENECOPI::CopiaPropia).
void CopiarTablaAOtrasEmpresas(TXOQTable* Tabla, const QList<TXOQTable*>& Lineas,
                               const std::function<bool(const QString& BaseDatos)>& Limpieza,
                               const std::function<bool(int Empresa, const QString& Metodo)>& CopiaPropia = {});
// How a statement of this session names a table of another company's database (what a
// window's own copy writes into).
QString TablaDeOtraEmpresa(int Empresa, const QString& Tabla);
