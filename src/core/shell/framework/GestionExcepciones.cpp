/*
 * Translates the text of an uncaught exception, sorts it into a group and acts on that group.
 * TraducirExcepcion runs the warning rules, then the error rules, then the list of texts to
 * ignore; later steps can replace the translation of earlier ones, so their order is part of the
 * result. GestionExcepciones and the handler set by InstalarGestionExcepciones both build on it,
 * but differ in the cursor, the kind of message and the recording of ignored texts. Incidents
 * receive the untranslated text, and only when a sink is set.
 */
#include "core/shell/framework/GestionExcepciones.h"

#include "core/data/routines/RutinasComunes.h"
#include "core/shell/startup/ConfiguracionInicio.h"
#include "platform/base/MessageSink.h"
#include "platform/ui/Aplicacion.h"

#include <QCursor>
#include <QGuiApplication>

namespace {

// Case matters here; the rules that must accept either case call contains() directly with
// Qt::CaseInsensitive.
bool Contiene(const QString& texto, const char* buscado)
{
    return texto.contains(QLatin1String(buscado));
}

// Rows whose translation, when no earlier group was set, makes a warning.
void TraducirAdvertencias(const QString& t, QString& traduccion)
{
    // These rows need the whole text to be equal, whereas most of the tests after them look for a
    // fragment.
    struct Igual {
        const char* texto;
        const char* traduccion;
    };
    static const Igual iguales[] = {
        {"Unable to insert a line", "¡La cantidad de información es excesiva! Seleccione menos datos o segrégelos en varios bloques diferentes."},
        {"Record already locked by this session", "¡El registro esta bloqueado en esta sesion!"},
        {"Dataset not in edit or insert mode", "¡Debe estar en modo edición!"},
        {"Cannot perform this operation on an empty dataset", "¡Es imposible realizar esta operación! La Tabla está vacía."},
        {"Type mismatch in expression", "¡La sentencia tiene un error de sintaxis!"},
        {"No SQL statement available", "¡No hay ninguna sentencia SQL disponible!"},
    };
    for (const auto& r : iguales)
        if (t == QLatin1String(r.texto))
            traduccion = QString::fromUtf8(r.traduccion);

    // From here on the tests are independent ifs, not a chain: when several match, the last one
    // decides the translation.
    if (Contiene(t, "Cannot modify a read-only dataset") || Contiene(t, "Table is read only"))
        traduccion = QStringLiteral("¡Ud. no tiene autorización para realizar modificaciones!");
    if (t.contains(QLatin1String("PRIMARY KEY"), Qt::CaseInsensitive) || Contiene(t, "Key violation"))
        traduccion = QStringLiteral("¡Ya existe el registro!");
    if (t.contains(QLatin1String("Record/Key Deleted"), Qt::CaseInsensitive))
        traduccion = QStringLiteral("¡Este registro ya no está disponible en la vista actual! Para ver la nueva situación vuelva a seleccionar o filtrar los datos que desee.");
    if (Contiene(t, "Record locked by another user"))
        traduccion = QStringLiteral("¡El registro esta siendo bloqueado por otro usuario!");
    if (Contiene(t, "already has an active transaction"))
        traduccion = QStringLiteral("¡Hay una transaccion activa en la Base de Datos!");
    if (Contiene(t, "A deadlock was detected"))
        traduccion = QStringLiteral("¡El registro ha sido modificado por otro usuario! Debe cancelar la edición, salir e intentarlo de nuevo.");
    // Also matches a text ending in "is not a valid date and time", which the next test does not;
    // hence the mention of the hour in this message.
    if (Contiene(t, "is not a valid date"))
        traduccion = QStringLiteral("¡La fecha (u hora) introducida no es válida! Repita por favor.");
    if (Contiene(t, "is not a valid time"))
        traduccion = QStringLiteral("¡La hora introducida no es válida! Repita por favor.");
    if (Contiene(t, "is not a valid value") || Contiene(t, "is not a valid integer value")
        || Contiene(t, "is not a valid floating point value"))
        traduccion = QStringLiteral("¡El dato introducido no es válido! Repita por favor.");
    if (Contiene(t, "No index currently active"))
        traduccion = QStringLiteral("¡La tabla no está disponible. Cierre la ventana e inténtelo de nuevo.");
    if (Contiene(t, "Field") && Contiene(t, "must have a value")) {
        // Skips the six characters of "Field ", counting on the text to begin with them. "Field
        // 'NOMBRE' must have a value" leaves 'NOMBRE' as the name put into the message.
        QString campo = t.mid(6);
        campo.remove(QLatin1String("must have a value"));
        traduccion = QStringLiteral("¡Debe introducir un valor en el campo ") + campo + QStringLiteral("!");
    }
    // Rewrites the original text instead of using a fixed message, so the offending word and line
    // survive: "Token not found. Token: FROM. Line Number: 2" becomes "¡La sentencia utilizada es
    // incorrecta! Palabra: FROM en la línea número: 2". Pieces that are not found stay as they
    // are.
    const auto sentenciaIncorrecta = [&](const char* prefijo) {
        QString s = t;
        s.replace(QLatin1String(prefijo), QStringLiteral("¡La sentencia utilizada es incorrecta! Palabra: "));
        s.replace(QLatin1String(". Line Number: "), QStringLiteral(" en la línea número: "));
        traduccion = s;
    };
    if (Contiene(t, "Invalid use of keyword"))
        sentenciaIncorrecta("Invalid use of keyword. Token: ");
    if (Contiene(t, "Token not found"))
        sentenciaIncorrecta("Token not found. Token: ");
}

// Rows whose translation, when no earlier group was set, makes an error.
void TraducirErrores(const QString& t, QString& traduccion)
{
    if (Contiene(t, "Cannot lock network file"))
        traduccion = QStringLiteral("¡Es imposible iniciar la aplicación en este momento! Inténtelo de nuevo.");
    if (t == QLatin1String("Cannot perform this operation on a closed dataset"))
        traduccion = QStringLiteral("¡Es imposible realizar esta operación! La Tabla está cerrada.");
    if (Contiene(t, "Table does not exist"))
        traduccion = QStringLiteral("¡La tabla no existe¡ Compruebe la Base de Datos por favor.");
    if (Contiene(t, "Path not found"))
        traduccion = QStringLiteral("¡La dirección (path) de la Base de Datos es incorrecta!");
    // The original text is passed on behind the mark "TRADUCIR: ", here and for the outdated
    // index.
    if (Contiene(t, "Field") && Contiene(t, "is not of the expected type"))
        traduccion = QStringLiteral("TRADUCIR: ") + t;
    if (Contiene(t, "At beginning of table"))
        traduccion = QStringLiteral("Al principio de la tabla.");
    if (Contiene(t, "Some internal limit"))
        traduccion = QStringLiteral("¡Se ha producido un error de límite interno! Cierre alguna aplicación e inténtelo de nuevo.");
    if (Contiene(t, "Access violation"))
        traduccion = QStringLiteral("¡Se ha producido un error indeterminado en el sistema! En estas condiciones es recomendable reiniciar la computadora.");
    if (Contiene(t, "Index is out of date"))
        traduccion = QStringLiteral("TRADUCIR: ") + t;
    // The warning rules match this text too. This wording replaces theirs, but the group stays
    // "Advertencia" because it was set before the error rules ran.
    if (t == QLatin1String("No index currently active"))
        traduccion = QStringLiteral("No hay un índice activo en la tabla");
}

// These texts are dropped even if a rule has translated them: "'0.0' is not a valid floating point
// value" first becomes a warning and then ends as "IGNORAR".
bool SeIgnora(const QString& t)
{
    return t == QLatin1String("Cannot focus a disabled or invisible window")
           || t == QLatin1String("Error creating cursor handle") || Contiene(t, "Table is busy")
           || Contiene(t, "Cursor unknown") || Contiene(t, "'0.0' is not a valid");
}

// Empties Qt's stack of override cursors, then puts one new cursor on it unless restaurar is true.
// In that case forma is not used and the widgets show their own cursors again.
void CambiarCursor(Qt::CursorShape forma, bool restaurar)
{
    // Override cursors need a QGuiApplication; with a console application, or none at all, there
    // is nothing to change.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
    if (!restaurar)
        QGuiApplication::setOverrideCursor(QCursor(forma));
}

} // namespace

TTraduccionExcepcion TraducirExcepcion(const QString& Texto)
{
    TTraduccionExcepcion r;
    TraducirAdvertencias(Texto, r.Traduccion);
    // The group is fixed before the error rules run, so a text that matches both sets remains a
    // warning, with the translation of the error rule.
    if (!r.Traduccion.isEmpty())
        r.Grupo = QStringLiteral("Advertencia");
    TraducirErrores(Texto, r.Traduccion);
    if (!r.Traduccion.isEmpty() && r.Grupo.isEmpty())
        r.Grupo = QStringLiteral("Error");
    if (SeIgnora(Texto))
        r.Traduccion = QStringLiteral("IGNORAR");
    if (r.Traduccion == QLatin1String("IGNORAR"))
        r.Grupo = QStringLiteral("IGNORAR");
    // An unknown text is shown as it came, as a warning. It is therefore recorded only at the
    // level "Maximo".
    if (r.Traduccion.isEmpty()) {
        r.Grupo = QStringLiteral("Advertencia");
        r.Traduccion = Texto;
    }
    return r;
}

void GestionExcepciones(const TOrigenExcepcion& Origen, const QString& Texto)
{
    // Handled before any translation: this case returns without recording an incident, even at the
    // level "Maximo".
    if (Texto.contains(QLatin1String("Invalid BLOB handle in record buffer"))) {
        // The plain message box: shown even while a process runs silent.
        TMensajeria::Instance().Mostrar(
            QStringLiteral("I"),
            QStringLiteral("¡El número de campos Memo que se intenta manejar es excesivo!. Acote la consulta."));
        // Only a grid closes its window, and only if the caller supplied the function; calling an
        // empty std::function would throw.
        if (Origen.EsRejilla && Origen.CerrarVentana)
            Origen.CerrarVentana();
        return;
    }

    const TTraduccionExcepcion t = TraducirExcepcion(Texto);
    const bool maximo = ConfiguracionInicio().NivelCapturaIncidencias == QLatin1String("Maximo");
    if (t.Grupo == QLatin1String("IGNORAR")) {
        CambiarCursor(Qt::ArrowCursor, true);
    } else if (t.Grupo == QLatin1String("Advertencia")) {
        MensajeAviso(t.Traduccion);
    } else {
        // The forbidden cursor replaces any other override cursor and is not taken off again here.
        CambiarCursor(Qt::ForbiddenCursor, false);
        MensajeError(t.Traduccion);
    }
    // At "Maximo" this also records the ignored exceptions, which were not shown. The sink may be
    // unset, so it is tested before the call.
    if ((t.Grupo == QLatin1String("Error") || maximo) && RegistroIncidencia())
        RegistroIncidencia()(Texto, Origen.Nombre);
}

void InstalarGestionExcepciones()
{
    // Assigning the handler replaces the one set before. The lambda captures nothing, so it
    // depends on no object's lifetime.
    TAplicacion::ManejadorExcepciones() = [](QObject* Receptor, const QString& Texto) {
        const TTraduccionExcepcion t = TraducirExcepcion(Texto);
        // Returns before the cursor and the recording, so ignored texts leave no incident on this
        // path, whatever the capture level.
        if (t.Grupo == QLatin1String("IGNORAR"))
            return;
        // Clears override cursors left on the stack, such as a wait cursor set by the code that
        // was interrupted.
        CambiarCursor(Qt::ArrowCursor, true);
        MensajeAviso(t.Traduccion);
        const bool maximo =
            ConfiguracionInicio().NivelCapturaIncidencias == QLatin1String("Maximo");
        // The group still decides the recording although the message was a warning: an "Error" is
        // recorded at every level. Without a receiver the origin is an empty string.
        if ((t.Grupo == QLatin1String("Error") || maximo) && RegistroIncidencia())
            RegistroIncidencia()(Texto, Receptor ? Receptor->objectName() : QString());
    };
}
