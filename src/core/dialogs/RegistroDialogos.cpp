/*
 * Ties each shared dialog's class to the text name it is opened by, and installs the start-up
 * pieces that go with them: the look-up of plain edits, the initial parameters record and the
 * installation diagnosis. It has to run before a window is requested by name, and a renamed class
 * needs its text changed too.
 */
#include "core/dialogs/RegistroDialogos.h"

#include "core/dialogs/BusquedaRegistros.h"
#include "core/dialogs/ParametrosGenerales.h"
#include "core/dialogs/TfGENEBIRR.h"
#include "core/dialogs/TfGENEBUSG.h"
#include "core/dialogs/TfGENEBUSQ.h"
#include "core/dialogs/TfGENECOPI.h"
#include "core/dialogs/TfGENECPRO.h"
#include "core/dialogs/TfGENECUSR.h"
#include "core/dialogs/TfGENEDIAG.h"
#include "core/dialogs/TfGENEFILT.h"
#include "core/dialogs/TfGENEMDIA.h"
#include "core/dialogs/TfGENEPARA.h"
#include "core/dialogs/TfGENEPREV.h"
#include "core/shell/framework/ManejadoresEstandar.h"
#include "core/shell/framework/RegistroClases.h"

void RegistrarDialogos()
{
    RegistrarClaseVentana<TfGENEMDIA>(QStringLiteral("TfGENEMDIA"));
    RegistrarClaseVentana<TfGENEBUSG>(QStringLiteral("TfGENEBUSG"));
    RegistrarClaseVentana<TfGENEBUSQ>(QStringLiteral("TfGENEBUSQ"));
    RegistrarClaseVentana<TfGENEFILT>(QStringLiteral("TfGENEFILT"));
    RegistrarClaseVentana<TfGENECOPI>(QStringLiteral("TfGENECOPI"));
    RegistrarClaseVentana<TfGENEBIRR>(QStringLiteral("TfGENEBIRR"));
    // The look-up of plain edits: the first key field of the row chosen in the record search.
    BusquedaRegistroEdit = [](const QString& NombreTabla) {
        // An answer without a list ends as an empty text: toList() gives an empty list, value(0)
        // an invalid value and toString() "". With a key of two fields, only the first is
        // returned.
        return BuscarRegistro(NombreTabla, 0).toList().value(0).toString();
    };
    RegistrarClaseVentana<TfGENECUSR>(QStringLiteral("TfGENECUSR"));
    RegistrarClaseVentana<TfGENEPARA>(QStringLiteral("TfGENEPARA"));
    TParametrosGenerales::RegistrarRegistroInicialEmpresa();
    RegistrarClaseVentana<TfGENEDIAG>(QStringLiteral("TfGENEDIAG"));
    InstalarDiagnosticoInstalacion();
    RegistrarClaseVentana<TfGENEPREV>(QStringLiteral("TfGENEPREV"));
    RegistrarClaseVentana<TfGENECPRO>(QStringLiteral("TfGENECPRO"));
}
