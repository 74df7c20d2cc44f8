// The shared rules of the master windows and the decisions of the code tables, without a
// window.
#include "core/dialogs/masters/ReglasMaestro.h"
#include "sales/masters/ReglasTablas.h"

#include <gtest/gtest.h>

namespace
{

// Calls the plain decision functions of the master windows and code tables with literal arguments
// and compares what they return, so the tests share no state and can run in any order. Where many
// inputs matter, a local table lists them with the expected result, and the text streamed after
// the check tells which row failed. A dataset state is first reduced to a TEstadoMaestro, and the
// command, key and deletion decisions take that value. Messages are compared character by
// character, so changing a space or an accent in the rules means changing it here too.
TEST(ReglasMaestro, StateDrivesTheCommands)
{
    // The order matters: further down the whole list is compared with ComandosConsulta(), so a
    // command that is added or moved there has to be added or moved here as well.
    const QStringList soloConsulta = {"pbRefrescar", "pbEliminar", "pbAgregar", "Agregar",
                                      "Eliminar1", "EliminacionMultiple1", "Buscar",
                                      "FiltrarRegistros1", "CopiarRegistrosaOtrasEmpresas1",
                                      "DocumentacionElectronica1", "Cerrar1"};
    const QStringList soloEdicion = {"pbConforme", "pbCancelar", "CancelarEdicion1"};
    struct {
        TDataSetState estado;
        bool editando;
        // Kept apart from editando because dsEdit and dsInsert differ here: both are editing
        // states, but the key can be typed while inserting and is fixed once the record exists.
        bool claveEditable;
    } casos[] = {{dsBrowse, false, false}, {dsEdit, true, false}, {dsInsert, true, true},
                 {dsInactive, false, false}};
    for (const auto& c : casos) {
        const TEstadoMaestro estado = EstadoMaestro(c.estado);
        for (const QString& comando : soloConsulta)
            EXPECT_EQ(ComandoHabilitado(comando, estado), !c.editando) << qPrintable(comando);
        for (const QString& comando : soloEdicion)
            EXPECT_EQ(ComandoHabilitado(comando, estado), c.editando) << qPrintable(comando);
        // This command is in neither list, and it has to stay enabled in all four states, editing
        // included.
        EXPECT_TRUE(ComandoHabilitado("pbPrimero", estado));
        EXPECT_EQ(ClaveEditable(estado), c.claveEditable);
    }
    EXPECT_EQ(ComandosConsulta(), soloConsulta);
    EXPECT_EQ(ComandosEdicion(), soloEdicion);
    // What a user who may only read never gets: the browsing commands that write.
    EXPECT_EQ(ComandosEscritura(), QStringList({"pbEliminar", "pbAgregar", "Agregar", "Eliminar1",
                                                "EliminacionMultiple1", "CopiarRegistrosaOtrasEmpresas1"}));
}

TEST(ReglasMaestro, KeyLimits)
{
    const QString entre9999 = "¡ El valor debe estar entre 1 y 9999 !";
    const QString entre32 = "¡ El valor debe estar entre 1 y 9999999999 !";
    const QString serie = "¡ El valor debe estar entre 0 y 999999999 !";
    const QString entre9 = "¡ El valor debe estar entre 1 y 999999999 !";
    const QString entre15 = "¡ El valor debe estar entre 1 y 32767 !";
    // An empty mensaje means the key is accepted. The rows sit on the edges of the ranges:
    // Entero15 takes 32767 and refuses 32768, and Serie takes 0 where the other numeric types
    // start at 1. Text that is not a number, such as "x", gets the same range message.
    struct {
        TTipoClave tipo;
        QVariant valor;
        QString mensaje;
    } casos[] = {{TTipoClave::Entero16, 1, ""},         {TTipoClave::Entero16, 9999, ""},
                 {TTipoClave::Entero16, 0, entre9999},  {TTipoClave::Entero16, 10000, entre9999},
                 {TTipoClave::Entero16, -3, entre9999}, {TTipoClave::Entero16, "x", entre9999},
                 {TTipoClave::Entero32, 1, ""},         {TTipoClave::Entero32, 123456, ""},
                 {TTipoClave::Entero32, 0, entre32},    {TTipoClave::Serie, 0, ""},
                 {TTipoClave::Serie, 999999999, ""},    {TTipoClave::Serie, -1, serie},
                 {TTipoClave::Serie, 1000000000, serie}, {TTipoClave::Texto, "ES", ""},
                 {TTipoClave::Entero9, 1, ""},          {TTipoClave::Entero9, 999999999, ""},
                 {TTipoClave::Entero9, 0, entre9},      {TTipoClave::Entero9, 1000000000, entre9},
                 {TTipoClave::Entero9, "x", entre9},
                 {TTipoClave::Entero15, 1, ""},         {TTipoClave::Entero15, 32767, ""},
                 {TTipoClave::Entero15, 0, entre15},    {TTipoClave::Entero15, 32768, entre15},
                 {TTipoClave::Entero15, "x", entre15},
                 // An empty key is not a limit: leaving it cancels the new record.
                 {TTipoClave::Entero16, QVariant(), ""}, {TTipoClave::Entero16, " ", ""}};
    for (const auto& c : casos)
        EXPECT_EQ(ComprobarLimiteClave(c.tipo, c.valor), c.mensaje) << qPrintable(c.valor.toString());
    EXPECT_TRUE(ClaveVacia(QVariant()));
    EXPECT_TRUE(ClaveVacia(" "));
    // Zero is a typed value, not a blank. It therefore goes on to the range check, where Entero16
    // answers 0 with a message but lets " " through.
    EXPECT_FALSE(ClaveVacia(0));
}

TEST(ReglasMaestro, EndsDeletionListsAndKeyColumns)
{
    EXPECT_EQ(MensajeExtremo(true), "Está Vd. en el primer registro");
    EXPECT_EQ(MensajeExtremo(false), "Está Vd. en el último registro");
    EXPECT_TRUE(EliminacionPermitida(TEstadoMaestro::Consulta, false));
    // The second argument refuses the deletion even in the browsing state; the next two lines show
    // that the editing states refuse it whatever that argument would allow.
    EXPECT_FALSE(EliminacionPermitida(TEstadoMaestro::Consulta, true));
    EXPECT_FALSE(EliminacionPermitida(TEstadoMaestro::Edicion, false));
    EXPECT_FALSE(EliminacionPermitida(TEstadoMaestro::Insercion, false));
    EXPECT_TRUE(EliminacionLineaPermitida(TEstadoMaestro::Consulta, Qt::ControlModifier));
    // Control has to be the sole modifier. Testing just whether the Control bit is set would let
    // Control+Shift delete a line.
    EXPECT_FALSE(EliminacionLineaPermitida(TEstadoMaestro::Consulta,
                                           Qt::ControlModifier | Qt::ShiftModifier));
    EXPECT_FALSE(EliminacionLineaPermitida(TEstadoMaestro::Edicion, Qt::ControlModifier));
    EXPECT_TRUE(ValorEnLista("SI", {"SI", "NO"}));
    // The match is exact in length and in case, so neither a prefix nor lower case is accepted.
    EXPECT_FALSE(ValorEnLista("S", {"SI", "NO"}));
    EXPECT_FALSE(ValorEnLista("si", {"SI", "NO"}));
    EXPECT_TRUE(EsColumnaClave(0, 1));
    EXPECT_FALSE(EsColumnaClave(1, 1));
    // The first argument counts columns from 0 and the second is how many lead the key: with two
    // key columns, column 1 belongs to it, while with one it does not.
    EXPECT_TRUE(EsColumnaClave(1, 2));
}

TEST(ReglasMaestro, MessagesOfEachWindow)
{
    const QString otroUsuario = "¡Imposible modificar el registro!. Es posible que esté siendo "
                                "modificado por otro usuario.";
    const QString bloqueado = "¡ No se puede grabar el registro porque está bloqueado por otro "
                              "usuario o porque el dato introducido no es válido !";
    const QString yaExiste = "¡ Este registro ya existe !";
    // The three failure texts are separate fields because windows mix them: TfFACTBARE says
    // yaExiste when an insertion fails but has its own text for conforme.
    struct {
        const char* clase;
        QString titulo, modificar, insertar, conforme;
    } casos[] = {
        {"TfFACTMONE", "Maestro de Monedas", "¡El registro no ha sido modificado!", yaExiste,
         yaExiste},
        {"TfFACTPAGO", "Maestro de Formas de Pago", "¡El registro no ha sido modificado!",
         yaExiste, yaExiste},
        {"TfFACTSERI", "Maestro de Series", otroUsuario, yaExiste, yaExiste},
        {"TfNOMIPAIS", "Maestro de Paises",
         "¡ Imposible modificar el registro. Es posible que esté siendo modificado por otro "
         "usuario. !",
         yaExiste, yaExiste},
        {"TfFACTAGRU", "Maestro de Tipos de Agrupación", otroUsuario, yaExiste, yaExiste},
        {"TfFACTBARE", "Maestro de Baremos de Comisiones", bloqueado, yaExiste,
         "¡ El registro no ha sido grabado !"},
        {"TfFACTENVA", "Maestro de Envases", bloqueado, yaExiste,
         "¡ El registro no ha sido grabado !"},
    };
    for (const auto& c : casos) {
        const TTextosMaestro t = TextosMaestro(c.clase);
        EXPECT_EQ(t.Titulo, c.titulo) << c.clase;
        EXPECT_EQ(t.FalloModificar, c.modificar) << c.clase;
        EXPECT_EQ(t.FalloInsertar, c.insertar) << c.clase;
        EXPECT_EQ(t.FalloConforme, c.conforme) << c.clase;
    }
    // A class without texts yields an empty title instead of borrowing another window's.
    EXPECT_TRUE(TextosMaestro("TfOTRA").Titulo.isEmpty());
}

TEST(ReglasMaestro, DuplicationLeavesSecretsOut)
{
    // The key is given as "clave" and the line says "Clave", so names are matched without regard
    // to case. The whole line goes with its break, and the section header and the other lines keep
    // theirs.
    EXPECT_EQ(QuitarClavesMemo("[Web]\r\nUsuario=ana\r\nClave=secreta\r\nURL=x", {"clave"}),
              "[Web]\r\nUsuario=ana\r\nURL=x");
    EXPECT_EQ(QuitarClavesMemo("A=1\nB=2", {}), "A=1\nB=2");
    TSecretosDuplicacion secretos;
    secretos.Campos = {"Token"};
    secretos.ClavesMemo.insert("Config", {"Password"});
    // The result holds just the columns to overwrite. Codigo and Nombre carry no secret, so they
    // are absent from it, which leaves two entries.
    const QVariantMap cambios = LimpiezaSecretos(
        {{"Codigo", 1}, {"Nombre", "x"}, {"Token", "abc"}, {"Config", "Usuario=u\nPassword=p"}},
        secretos);
    EXPECT_EQ(cambios.size(), 2);
    // A missing entry would also read as null here; the size check above is what shows that Token
    // is really in the map.
    EXPECT_TRUE(cambios.value("Token").isNull());
    // Removing the last line also removes the break before it.
    EXPECT_EQ(cambios.value("Config").toString(), "Usuario=u");
}

TEST(ReglasTablas, DefaultsAndOwnChecks)
{
    EXPECT_EQ(ReglasMoneda::ValoresNuevaFila().value("Redondeo"), "SI");
    const QVariantMap fpago = ReglasFormaPago::ValoresNuevaFila();
    EXPECT_EQ(fpago.value("DiasNaturales"), "NO");
    EXPECT_EQ(fpago.value("AFavorLibrado"), "SI");
    EXPECT_EQ(fpago.value("EmitirRecibos"), "SI");
    EXPECT_EQ(fpago.value("VencimientosFactura"), "SI");
    EXPECT_EQ(fpago.value("DomiciliacionFactura"), "SI");
    EXPECT_EQ(fpago.value("SituacionEfecto"), "Remesable");
    EXPECT_EQ(fpago.value("SituacionEfectoPago"), "Iniciativa Propia");
    // With "NO" the days become months of 30, rounded to the nearest with halves going up: 44
    // gives 1, 45 gives 2 and 75 gives 3. With "SI" the days are kept as they are and meses is
    // false.
    struct {
        int dias;
        const char* naturales;
        int cantidad;
        bool meses;
    } plazos[] = {{45, "NO", 2, true}, {45, "SI", 45, false}, {30, "NO", 1, true},
                  {44, "NO", 1, true}, {75, "NO", 3, true},   {0, "NO", 0, true}};
    for (const auto& p : plazos) {
        const auto plazo = ReglasFormaPago::Plazo(p.dias, p.naturales);
        EXPECT_EQ(plazo.Cantidad, p.cantidad) << p.dias << p.naturales;
        EXPECT_EQ(plazo.Meses, p.meses) << p.dias << p.naturales;
    }
    const QVariantMap agr = ReglasAgrupacion::ValoresNuevaFila();
    // Collected in the order of ColumnasSiNo(), so the comparison also fixes that order, and a
    // column without a default would show up as an empty string.
    QStringList valores;
    for (const QString& c : ReglasAgrupacion::ColumnasSiNo())
        valores << agr.value(c).toString();
    EXPECT_EQ(valores, QStringList({"SI", "NO", "NO", "NO", "SI"}));
    EXPECT_FALSE(ReglasBaremo::TramoValido(1000, 500));
    EXPECT_TRUE(ReglasBaremo::TramoValido(0, 0));
    // A band may start and end at the same amount; it is refused when its start is above its end.
    EXPECT_TRUE(ReglasBaremo::TramoValido(500, 500));
    EXPECT_EQ(ReglasEnvase::ValoresNuevaFila().value("ContadorEtiquetas"), 0);
    // The counter is padded to eight digits. A new row starts at 0 and its label is numbered 1,
    // yet 125 prints as 125, so this is not a plain add-one rule.
    EXPECT_EQ(ReglasEnvase::TextoEtiqueta("CAJA", 0), "CAJA00000001");
    EXPECT_EQ(ReglasEnvase::TextoEtiqueta("CAJA", 125), "CAJA00000125");
    EXPECT_EQ(ReglasSerie::ValoresNuevaFila().value("ModalidadIVA"), "Normal");
    EXPECT_EQ(ReglasSerie::ListaNumeroDigitos().first(), "4");
    EXPECT_EQ(ReglasSerie::ListaNumeroDigitos().last(), "9");
}

} // namespace
