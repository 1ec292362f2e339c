/*
 * Keeps one text for each form, sub-form, object and operator in TBPREFTEMAS. Writing deletes the
 * rows of that key and inserts the new one in one transaction, so a later read with the same four
 * values finds the text written last.
 */
#include "core/session/Preferencias.h"

#include "core/db/TDMConn.h"

std::string LerPreferencia(TDMConn& conn, int codUsu, int nuFormPai, int nuForm, int nuObjeto)
{
    SqlQuery q(conn, "SELECT TEXTO FROM TBPREFTEMAS WHERE NUFORMPAI = :NUFORMPAI AND NUFORM = :NUFORM "
                     "AND NUOBJETO = :NUOBJETO AND CODUSU = :CODUSU LIMIT 1");
    q.bind("NUFORMPAI", nuFormPai).bind("NUFORM", nuForm).bind("NUOBJETO", nuObjeto).bind("CODUSU", codUsu);
    // A row that holds an empty text reads the same as no row, so the caller can't tell them
    // apart.
    return q.next() ? q.asString("TEXTO") : std::string();
}

void GravarPreferencia(TDMConn& conn, int codUsu, int nuFormPai, const std::string& descrFormPai, int nuForm,
                       const std::string& descrForm, int nuObjeto, const std::string& descrObjeto,
                       const std::string& texto)
{
    conn.transaction([&] {
        {
            // Deleting first lets the same code serve a first save and a replacement, with no
            // check for an existing row. The inner block ends this statement before the insert is
            // prepared.
            SqlQuery del(conn, "DELETE FROM TBPREFTEMAS WHERE NUFORMPAI = :NUFORMPAI AND NUFORM = :NUFORM "
                               "AND NUOBJETO = :NUOBJETO AND CODUSU = :CODUSU");
            del.bind("NUFORMPAI", nuFormPai).bind("NUFORM", nuForm).bind("NUOBJETO", nuObjeto).bind("CODUSU", codUsu);
            del.exec();
        }
        SqlQuery ins(conn, "INSERT INTO TBPREFTEMAS (NUFORMPAI, DESCRFORMPAI, NUFORM, DESCRFORM, NUOBJETO, "
                           "DESCROBJETO, CODUSU, TEXTO) VALUES (:NUFORMPAI, :DESCRFORMPAI, :NUFORM, :DESCRFORM, "
                           ":NUOBJETO, :DESCROBJETO, :CODUSU, :TEXTO)");
        ins.bind("NUFORMPAI", nuFormPai)
            .bind("DESCRFORMPAI", descrFormPai)
            .bind("NUFORM", nuForm)
            .bind("DESCRFORM", descrForm)
            .bind("NUOBJETO", nuObjeto)
            .bind("DESCROBJETO", descrObjeto)
            .bind("CODUSU", codUsu)
            .bind("TEXTO", texto);
        ins.exec();
    });
}
