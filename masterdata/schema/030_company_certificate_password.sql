-- The certificate password is kept protected, which is longer than the
-- password typed.
alter table EMPRESA alter SENHASSL type VARCHAR(200);
