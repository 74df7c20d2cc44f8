/*
 * Joins the accounting module to its windows: it registers the window classes by name and fills
 * the module's hooks with functions that open dialogs or print. The module can so ask the user
 * something without knowing the windows. The hooks have to be set before a posting calls on them.
 */
#include "accounting/windows/RegistroVentanasContabilidad.h"

#include "accounting/module/TMDContabilidad.h"
#include "accounting/windows/TfCONTIANA.h"
#include "accounting/windows/TfCONTPARA.h"
#include "accounting/windows/TfEFECENTI.h"
#include "accounting/windows/TfEFECLREC.h"
#include "accounting/windows/TfFACTENCC.h"
#include "accounting/windows/TfFACTENCO.h"
#include "accounting/windows/TfFACTTCLI.h"
#include "core/data/module/TModuloDatos.h"
#include "core/dialogs/BusquedaRegistros.h"
#include "core/dialogs/DialogosRegistro.h"
#include "core/shell/framework/RegistroClases.h"
#include "core/shell/startup/ConfiguracionInicio.h"

void RegistrarVentanasContabilidad()
{
    RegistrarClaseVentana<TfCONTPARA>(QStringLiteral("TfCONTPARA"));
    TMDContabilidad::ImpresionDocumentosRTF() = [](const QString& Documento) {
        // ModuloDatos is looked up at each call and not at registration, so it may be created
        // later; without it the answer is false.
        return ModuloDatos && ModuloDatos->ImprimirDocumentoRTF(Documento);
    };
    RegistrarClaseVentana<TfCONTIANA>(QStringLiteral("TfCONTIANA"));
    // A posting that wants the user's distribution asks through this window.
    TMDContabilidad::PeticionRepartoAnalitica() = [](TRepartoAnalitica& Reparto) {
        // The window works on the caller's own Reparto, so the answer travels in its Filas and
        // Seleccion and the modal result is not needed. ShowModal returns once the window is
        // closed, which lets it live on the stack.
        TfCONTIANA ventana(Reparto);
        ventana.ShowModal();
    };
    RegistrarClaseVentana<TfEFECENTI>(QStringLiteral("TfEFECENTI"));
    RegistrarClaseVentana<TfEFECLREC>(QStringLiteral("TfEFECLREC"));
    RegistrarClaseVentana<TfFACTTCLI>(QStringLiteral("TfFACTTCLI"));
    RegistrarClaseVentana<TfFACTENCO>(QStringLiteral("TfFACTENCO"));
    RegistrarClaseVentana<TfFACTENCC>(QStringLiteral("TfFACTENCC"));
    // The rectified invoices are picked in the search window, several at once; the classic
    // search gives the key values of the one row chosen.
    TMDContabilidad::SeleccionRegistros() = [](const QString& Tabla, const QString& Filtro) {
        QList<QStringList> filas;
        const QVariant elegido = BuscarRegistroConFiltro(Tabla, 0, Filtro, QStringLiteral("Multiseleccion"));
        if (elegido.isNull())
            return filas;
        const QStringList valores = elegido.toStringList();
        // The same string list has two meanings. In the classic search {"2024", "15"} is one
        // record with two key values; otherwise each string is a record, and "2024|15" is split
        // into its two values.
        if (ConfiguracionInicio().BusquedaClasicaActivada == QLatin1String("SI")) {
            filas << valores;
            return filas;
        }
        for (const QString& fila : valores)
            if (!fila.isEmpty())
                filas << fila.split(QLatin1Char('|'));
        return filas;
    };
    TMDContabilidad::EditorRegistroINI() = [](const QString& Lineas, const QString& Titulo, const QString& Columnas,
                                              const QString& Parametros) {
        return EditarRegistroINI(QString(), Lineas, Titulo, Columnas, QString(), Parametros);
    };
}
