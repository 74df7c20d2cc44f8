/*
 * Holds the decisions of the record windows as functions without widgets: they take a state, a
 * value or a class name and return a verdict, a text or a set of changes. EstadoMaestro reduces
 * the dataset's state to three, and the command, key and deletion rules work on that result. The
 * duplication part computes which values to overwrite but writes nothing itself. The constant
 * lists are built once, on first use, and returned by reference.
 */
#include "core/dialogs/masters/ReglasMaestro.h"

#include <QRegularExpression>

TEstadoMaestro EstadoMaestro(TDataSetState Estado)
{
    switch (Estado) {
    case dsEdit:
        return TEstadoMaestro::Edicion;
    case dsInsert:
        return TEstadoMaestro::Insercion;
    // Any state other than edit or insert counts as browsing.
    default:
        return TEstadoMaestro::Consulta;
    }
}

const QStringList& ComandosConsulta()
{
    static const QStringList comandos = {
        QStringLiteral("pbRefrescar"),       QStringLiteral("pbEliminar"),
        QStringLiteral("pbAgregar"),         QStringLiteral("Agregar"),
        QStringLiteral("Eliminar1"),         QStringLiteral("EliminacionMultiple1"),
        QStringLiteral("Buscar"),            QStringLiteral("FiltrarRegistros1"),
        QStringLiteral("CopiarRegistrosaOtrasEmpresas1"),
        QStringLiteral("DocumentacionElectronica1"), QStringLiteral("Cerrar1")};
    return comandos;
}

const QStringList& ComandosEdicion()
{
    static const QStringList comandos = {QStringLiteral("pbConforme"),
                                         QStringLiteral("pbCancelar"),
                                         QStringLiteral("CancelarEdicion1")};
    return comandos;
}

const QStringList& ComandosEscritura()
{
    // Each name here is also in ComandosConsulta. ComandoHabilitado does not look at this list, so
    // a caller must apply the read-only restriction as well as the state.
    static const QStringList comandos = {QStringLiteral("pbEliminar"), QStringLiteral("pbAgregar"),
                                         QStringLiteral("Agregar"), QStringLiteral("Eliminar1"),
                                         QStringLiteral("EliminacionMultiple1"),
                                         QStringLiteral("CopiarRegistrosaOtrasEmpresas1")};
    return comandos;
}

bool ComandoHabilitado(const QString& Comando, TEstadoMaestro Estado)
{
    const bool editando = Estado != TEstadoMaestro::Consulta;
    // Names are matched exactly, case included. A new command in neither list stays enabled in all
    // three states, so one that depends on the state has to be added to a list.
    if (ComandosEdicion().contains(Comando))
        return editando;
    if (ComandosConsulta().contains(Comando))
        return !editando;
    return true; // navigation and the other commands follow no state
}

bool ClaveEditable(TEstadoMaestro Estado)
{
    // Edicion is excluded: the key of an existing record stays closed while its other fields are
    // edited.
    return Estado == TEstadoMaestro::Insercion;
}

bool ClaveVacia(const QVariant& Valor)
{
    // A key of blanks alone counts as empty, just like a null.
    return Valor.isNull() || Valor.toString().trimmed().isEmpty();
}

QString ComprobarLimiteClave(TTipoClave Tipo, const QVariant& Valor)
{
    if (ClaveVacia(Valor) || Tipo == TTipoClave::Texto)
        return {};
    bool ok = false;
    // The value goes through its text, so " 25 " gives 25, while "12a" or a number too big for 64
    // bits leaves ok false and is refused by the numeric case below.
    const qint64 n = Valor.toString().trimmed().toLongLong(&ok);
    switch (Tipo) {
    case TTipoClave::Entero16:
        if (!ok || n < 1 || n > 9999)
            return QStringLiteral("¡ El valor debe estar entre 1 y 9999 !");
        break;
    case TTipoClave::Entero15:
        if (!ok || n < 1 || n > 32767)
            return QStringLiteral("¡ El valor debe estar entre 1 y 32767 !");
        break;
    case TTipoClave::Entero32:
        if (!ok || n < 1 || n > 2147483647)
            return QStringLiteral("¡ El valor debe estar entre 1 y 9999999999 !");
        break;
    case TTipoClave::Serie:
        // Zero is a valid value here, unlike in the other numeric types, which start at 1.
        if (!ok || n < 0 || n > 999999999)
            return QStringLiteral("¡ El valor debe estar entre 0 y 999999999 !");
        break;
    case TTipoClave::Entero9:
        if (!ok || n < 1 || n > 999999999)
            return QStringLiteral("¡ El valor debe estar entre 1 y 999999999 !");
        break;
    case TTipoClave::Texto:
        break;
    }
    return {};
}

QString MensajeExtremo(bool Primero)
{
    return Primero ? QStringLiteral("Está Vd. en el primer registro")
                   : QStringLiteral("Está Vd. en el último registro");
}

bool EliminacionPermitida(TEstadoMaestro Estado, bool TablaVacia)
{
    // Insercion and Edicion are refused as well as an empty table, so a half-entered record cannot
    // be the one deleted.
    return Estado == TEstadoMaestro::Consulta && !TablaVacia;
}

bool EliminacionLineaPermitida(TEstadoMaestro Estado, Qt::KeyboardModifiers Modificadores)
{
    // The comparison is for equality, not for a contained flag: Ctrl+Shift+Delete does not
    // qualify.
    return Modificadores == Qt::ControlModifier && Estado == TEstadoMaestro::Consulta;
}

bool ValorEnLista(const QString& Valor, const QStringList& Lista)
{
    return Lista.contains(Valor, Qt::CaseSensitive);
}

bool EsColumnaClave(int IndiceCampo, int CamposClave)
{
    // With a primary index of 2 fields, columns 0 and 1 are key columns and 2 is not. An index of
    // -1, the usual "not found", is never a key. This relies on the key fields coming first in the
    // table.
    return IndiceCampo >= 0 && IndiceCampo < CamposClave;
}

namespace TextosComunes
{
const QString PreguntaEliminarRegistro =
    QStringLiteral("¿ Está seguro de querer eliminar el registro ?");
const QString PreguntaEliminarLinea = QStringLiteral("¿ Está seguro de querer eliminar la linea ?");
const QString NoEliminable = QStringLiteral("¡ Este registro no puede eliminarse !");
const QString LineaNoEliminable = QStringLiteral("¡No ha sido posible eliminar la línea!");
const QString YaExisteRegistro = QStringLiteral("¡ Ya existe el registro !");
const QString ClaveNoModificable =
    QStringLiteral("¡ No se puede modificar la clave del registro !");
} // namespace TextosComunes

TTextosMaestro TextosMaestro(const QString& Clase)
{
    const QString yaExiste = QStringLiteral("¡ Este registro ya existe !");
    const QString noModificado = QStringLiteral("¡El registro no ha sido modificado!");
    const QString otroUsuario = QStringLiteral(
        "¡Imposible modificar el registro!. Es posible que esté siendo modificado por otro "
        "usuario.");
    const QString bloqueado = QStringLiteral(
        "¡ No se puede grabar el registro porque está bloqueado por otro usuario o porque el "
        "dato introducido no es válido !");
    const QString noGrabado = QStringLiteral("¡ El registro no ha sido grabado !");
    // Maps the class name to a number because a switch cannot work on a QString. The numbers have
    // no meaning outside this function, but each must have its case below; a class without one
    // falls to the default and gets empty texts.
    static const QHash<QString, int> indice = {
        {QStringLiteral("TfFACTMONE"), 0}, {QStringLiteral("TfFACTPAGO"), 1},
        {QStringLiteral("TfFACTSERI"), 2}, {QStringLiteral("TfNOMIPAIS"), 3},
        {QStringLiteral("TfFACTAGRU"), 4}, {QStringLiteral("TfFACTBARE"), 5},
        {QStringLiteral("TfFACTENVA"), 6}, {QStringLiteral("TfFACTEFCA"), 7},
        {QStringLiteral("TfFACTAGEN"), 21},
        {QStringLiteral("TfFACTRESP"), 22}, {QStringLiteral("TfFACTTRAN"), 23},
        {QStringLiteral("TfFACTCENT"), 24}, {QStringLiteral("TfPEDIPROM"), 25}};
    switch (indice.value(Clase, -1)) {
    case 0:
        // The texts are positional, in the order of TTextosMaestro: title, failed edit, failed
        // insert, failed insert through pbConforme. The last two members, left out here, stay
        // empty and so select the common deletion texts.
        return {QStringLiteral("Maestro de Monedas"), noModificado, yaExiste, yaExiste};
    case 1:
        return {QStringLiteral("Maestro de Formas de Pago"), noModificado, yaExiste, yaExiste};
    case 2:
        return {QStringLiteral("Maestro de Series"), otroUsuario, yaExiste, yaExiste};
    case 3:
        return {QStringLiteral("Maestro de Paises"),
                QStringLiteral("¡ Imposible modificar el registro. Es posible que esté siendo "
                               "modificado por otro usuario. !"),
                yaExiste, yaExiste};
    case 4:
        return {QStringLiteral("Maestro de Tipos de Agrupación"), otroUsuario, yaExiste,
                yaExiste};
    case 5:
        return {QStringLiteral("Maestro de Baremos de Comisiones"), bloqueado, yaExiste,
                noGrabado};
    case 6:
        return {QStringLiteral("Maestro de Envases"), bloqueado, yaExiste, noGrabado};
    case 7:
        return {QStringLiteral("Maestro de Especificaciones de Grupos de Análisis de Cliente-Artículo"),
                otroUsuario, noGrabado, noGrabado};
    case 21:
        return {QStringLiteral("Maestro de Agentes"), noModificado, yaExiste, yaExiste};
    case 22:
        return {QStringLiteral("Maestro de Responsables de Cuenta"), noModificado, yaExiste,
                yaExiste};
    case 23:
        return {QStringLiteral("Maestro de Transportistas"), otroUsuario, yaExiste, yaExiste};
    // This window supplies its own deletion question and warning, the question because its lines
    // go with the record.
    case 24:
        return {QStringLiteral("Maestro de Centrales de Compra"), otroUsuario, noGrabado,
                noGrabado,
                QStringLiteral("¿Está seguro de querer eliminar el registro y todas sus líneas?"),
                QStringLiteral("¡ Se ha producido un error eliminando el registro !")};
    case 25:
        return {QStringLiteral("Maestro de Promociones"), otroUsuario, yaExiste, yaExiste};
    default:
        return {};
    }
}

QString QuitarClavesMemo(const QString& Memo, const QStringList& Claves)
{
    if (Claves.isEmpty())
        return Memo;
    static const QRegularExpression saltos(QStringLiteral("\r\n|\n"));
    // One CRLF anywhere makes the whole result use CRLF, so a memo with mixed line ends comes back
    // uniform.
    const bool crlf = Memo.contains(QLatin1String("\r\n"));
    QStringList quedan;
    for (const QString& linea : Memo.split(saltos)) {
        const int igual = linea.indexOf(QLatin1Char('='));
        // Needs at least one character before the first "=", so "=x" and "[Section]" yield no key
        // and are kept. For "Clave = a=b" the key is "Clave". With "clave" listed,
        // "A=1\nClave=2\n[S]" becomes "A=1\n[S]".
        const QString clave = igual > 0 ? linea.left(igual).trimmed() : QString();
        if (!clave.isEmpty() && Claves.contains(clave, Qt::CaseInsensitive))
            continue;
        quedan << linea;
    }
    return quedan.join(crlf ? QStringLiteral("\r\n") : QStringLiteral("\n"));
}

QVariantMap LimpiezaSecretos(const QVariantMap& Fila, const TSecretosDuplicacion& Secretos)
{
    // Holds just the columns to overwrite; a column missing from the result is to be left as it
    // was copied.
    QVariantMap cambios;
    for (auto it = Fila.cbegin(); it != Fila.cend(); ++it) {
        // A column listed whole is emptied and its memo keys are not looked at, so the null cannot
        // be replaced by a filtered text.
        if (Secretos.Campos.contains(it.key(), Qt::CaseInsensitive)) {
            cambios.insert(it.key(), QVariant());
            continue;
        }
        // The hash is walked instead of looked up because its column names may differ in case from
        // the row's. A matching column enters the result even when no line was removed from it.
        for (auto s = Secretos.ClavesMemo.cbegin(); s != Secretos.ClavesMemo.cend(); ++s)
            if (s.key().compare(it.key(), Qt::CaseInsensitive) == 0)
                cambios.insert(it.key(), QuitarClavesMemo(it.value().toString(), s.value()));
    }
    return cambios;
}
